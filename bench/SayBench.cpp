// One say (Enter in the input line until both lines are in the transcript
// and the input line is empty) with the transcript already holding 0 to
// 1,000,000 lines, and a 1,000,000-character line pasted and said. In
// process, on the offscreen platform, with real key events.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "Forms.h"
#include "Reply.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "qt/detail/TestAccess.h"

namespace {

using forms::detail::WidgetOf;
QPlainTextEdit* Transcript() { return static_cast<QPlainTextEdit*>(WidgetOf(*Nobody->Dialog)); }
QLineEdit* InputLine() { return static_cast<QLineEdit*>(WidgetOf(*Nobody->Replika)); }
QWindow* MainWindow() { return WidgetOf(*Nobody)->windowHandle(); }

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Settle() { QCoreApplication::processEvents(); }

// Milliseconds of one say of `text`, drawing included.
double TimeOneSay(const QString& text) {
    InputLine()->setText(text);
    Settle();
    const int blocksBefore = Transcript()->document()->blockCount();
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(MainWindow(), Qt::Key_Return);
    Settle();
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (Transcript()->document()->blockCount() != blocksBefore + 2 || !InputLine()->text().isEmpty())
        std::fprintf(stderr, "say-bench: the say did not land as expected\n");
    return ms;
}

double TimeOneKey() {
    QElapsedTimer clock;
    clock.start();
    QTest::sendKeyEvent(QTest::Click, MainWindow(), Qt::Key_unknown, QStringLiteral("ж"), Qt::NoModifier);
    Settle();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

void FillTranscript(int lines) {
    QString text;
    text.reserve(lines * 24);
    for (int i = 0; i < lines; ++i) text += QStringLiteral("Человек: строка %1\n").arg(i);
    Transcript()->setPlainText(text);
    Transcript()->moveCursor(QTextCursor::End);
    Settle();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    forms::TApplication application(argc, argv);
    forms::Application->Title = "Тарабон. Программа-собеседник";
    forms::Application->CreateForm(Nobody);
    forms::Application->CreateForm(AboutTB);
    forms::Application->CreateForm(HelpTB);
    forms::Application->MainForm->Show();
    WidgetOf(*Nobody)->activateWindow();
    QApplication::setActiveWindow(WidgetOf(*Nobody));
    (void)QTest::qWaitForWindowActive(WidgetOf(*Nobody));
    Nobody->Replika->SetFocus();
    Settle();

    constexpr int kSays = 61;
    std::printf("One say, median and fastest of %d, by the transcript's size before it:\n", kSays);
    std::printf("%12s %12s %12s\n", "lines", "median ms", "fastest ms");
    const int sizes[] = {0, 10000, 100000, 1000000};
    double smallest = 0, largest = 0;
    for (const int lines : sizes) {
        FillTranscript(lines);
        std::vector<double> says;
        for (int i = 0; i < kSays; ++i) {
            says.push_back(TimeOneSay(QStringLiteral("Привет, как дела у тебя сегодня")));
            // Keep the size what it says: take the two new lines off again.
            QTextCursor cursor(Transcript()->document());
            cursor.movePosition(QTextCursor::End);
            cursor.movePosition(QTextCursor::PreviousBlock, QTextCursor::KeepAnchor, 2);
            cursor.removeSelectedText();
        }
        const double median = Median(says);
        if (lines == sizes[0]) smallest = median;
        largest = median;
        std::printf("%12d %12.3f %12.3f\n", lines, median, *std::min_element(says.begin(), says.end()));
    }
    std::printf("ratio of the medians, 1,000,000 lines / 0 lines: %.2f\n\n", largest / smallest);

    // A huge line, pasted and said.
    Nobody->Dialog->Lines->Clear();
    std::vector<double> keysBefore;
    for (int i = 0; i < 20; ++i) keysBefore.push_back(TimeOneKey());
    InputLine()->clear();
    const QString huge =
        QString(QStringLiteral("очень длинная строка ")).repeated(1000000 / 21 + 1).left(1000000);
    QGuiApplication::clipboard()->setText(huge);
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(MainWindow(), Qt::Key_V, Qt::ControlModifier);
    Settle();
    const double paste = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const std::string hugeUtf8 = huge.toStdString();
    clock.restart();
    const tarabon::ReplyLines reply = tarabon::Reply(hugeUtf8);
    const double replyMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    QTest::keyClick(MainWindow(), Qt::Key_Return);
    Settle();
    const double say = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const bool whole = Transcript()->document()->firstBlock().length() - 1 ==
                       static_cast<int>(QStringLiteral("Человек: ").size() + huge.size());
    std::vector<double> keysAfter;
    for (int i = 0; i < 20; ++i) keysAfter.push_back(TimeOneKey());

    std::printf("A 1,000,000-character line:\n");
    std::printf("  paste into the input line  %10.1f ms\n", paste);
    std::printf("  Reply alone                %10.1f ms\n", replyMs);
    std::printf("  the whole say              %10.1f ms\n", say);
    std::printf("  transcript holds it whole  %10s\n", whole ? "yes" : "NO");
    std::printf("  a key in the input line    %10.3f ms before, %.3f ms after (median of 20)\n",
                Median(keysBefore), Median(keysAfter));
    (void)reply;
    return whole ? 0 : 1;
}
