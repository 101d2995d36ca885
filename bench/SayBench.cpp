// One say (Enter in the input line until both lines are in the transcript
// and the input line is empty) with the transcript already holding 0 to
// 1,000,000 lines, against a bare Qt window doing the same appends in the
// same run; and a 1,000,000-character line pasted and said. In process, on
// the offscreen platform, with real key events.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

#include "BareWindow.h"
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

// The process's context switches so far, its helper threads' included; -1
// where the system does not count them.
long ContextSwitches() {
#ifdef Q_OS_UNIX
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0) return usage.ru_nvcsw + usage.ru_nivcsw;
#endif
    return -1;
}

// One side of the comparison: a window whose Enter in the input line says
// the line, and how its transcript is filled.
struct Side {
    QWidget* window;
    QLineEdit* input;
    QPlainTextEdit* transcript;
    // Fills the transcript with `lines` lines, as its own says leave them.
    std::function<void(int lines)> fill;
    std::vector<double> says;
    long switches = 0;
};

// Takes the two oldest lines off, so the size stays what it says, and keeps
// the view on the lines the say left in it: left to Qt, the view would stand
// at the very end, where the program's own says never leave it.
void TakeTwoLinesOff(QPlainTextEdit* transcript) {
    QScrollBar* bar = transcript->verticalScrollBar();
    const int shown = bar->value();
    QTextCursor cursor(transcript->document());
    if (!cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, 2))
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    bar->setValue(shown - 2);
}

QString Lines(int lines) {
    QString text;
    text.reserve(lines * 24);
    for (int i = 0; i < lines; ++i) text += QStringLiteral("Человек: строка %1\n").arg(i);
    return text;
}

// Made the active window, and what that repaints drawn before the say
// (one pass of the loop leaves the repaints that the first one posts).
void Activate(QWidget* window) {
    window->activateWindow();
    QApplication::setActiveWindow(window);
    (void)QTest::qWaitForWindowActive(window);
    for (int i = 0; i < 3; ++i) Settle();
}

// Milliseconds of one say of `text`, drawing included; its context switches
// are added to the side's.
double TimeOneSay(Side& side, const QString& text) {
    Activate(side.window);
    side.input->setText(text);
    Settle();
    const int blocksBefore = side.transcript->document()->blockCount();
    const long switchesBefore = ContextSwitches();
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(side.window->windowHandle(), Qt::Key_Return);
    Settle();
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    side.switches += ContextSwitches() - switchesBefore;
    const int added = side.transcript->document()->blockCount() - blocksBefore;
    // An empty bare transcript takes its first line into its one empty line.
    if ((added != 2 && !(added == 1 && blocksBefore == 1)) || !side.input->text().isEmpty())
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

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    forms::TApplication application(argc, argv);
    forms::Application->Title = "Тарабон. Программа-собеседник";
    forms::Application->CreateForm(Nobody);
    forms::Application->CreateForm(AboutTB);
    forms::Application->CreateForm(HelpTB);
    forms::Application->MainForm->Show();
    Activate(WidgetOf(*Nobody));
    Nobody->Replika->SetFocus();
    Settle();

    // The program's transcript: each line followed by a line break.
    Side program{WidgetOf(*Nobody), InputLine(), Transcript(), [](int lines) {
                     Transcript()->setPlainText(Lines(lines));
                     Transcript()->moveCursor(QTextCursor::End);
                 }};
    // The bare window: Enter appends both lines as the toolkit appends them.
    BareWindow bareWindow;
    QObject::connect(bareWindow.input, &QLineEdit::returnPressed, [&bareWindow] {
        bareWindow.transcript->appendPlainText(QStringLiteral("Человек: ") + bareWindow.input->text());
        bareWindow.transcript->appendPlainText(QStringLiteral("Тарабон: Расскажите об этом подробнее."));
        bareWindow.input->clear();
    });
    bareWindow.window.show();
    Side bare{&bareWindow.window, bareWindow.input, bareWindow.transcript, [&bareWindow](int lines) {
                  QString text = Lines(lines);
                  text.chop(1);
                  bareWindow.transcript->setPlainText(text);
                  bareWindow.transcript->moveCursor(QTextCursor::End);
              }};
    Activate(bare.window);
    bare.input->setFocus();

    // Each size is warmed up on both sides first, then the two take turns.
    constexpr int kWarmUp = 15;
    constexpr int kSays = 61;
    const QString said = QStringLiteral("Привет, как дела у тебя сегодня");
    std::printf("One say against a bare Qt window's, in turns, median of %d each after %d unmeasured:\n",
                kSays, kWarmUp);
    std::printf("%10s %12s %12s %8s %16s %16s\n", "lines", "program ms", "bare ms", "ratio", "program cs/say",
                "bare cs/say");
    const int sizes[] = {0, 10000, 100000, 1000000};
    double programSmallest = 0, programLargest = 0, bareSmallest = 0, bareLargest = 0;
    const bool counted = ContextSwitches() >= 0;
    for (const int lines : sizes) {
        for (Side* side : {&program, &bare}) {
            side->fill(lines);
            Settle();
            for (int i = 0; i < kWarmUp; ++i) {
                (void)TimeOneSay(*side, said);
                TakeTwoLinesOff(side->transcript);
            }
            side->says.clear();
            side->switches = 0;
        }
        for (int i = 0; i < kSays; ++i) {
            for (Side* side : {&program, &bare}) {
                side->says.push_back(TimeOneSay(*side, said));
                TakeTwoLinesOff(side->transcript);
            }
        }
        const double programMedian = Median(program.says);
        const double bareMedian = Median(bare.says);
        if (lines == sizes[0]) programSmallest = programMedian, bareSmallest = bareMedian;
        programLargest = programMedian;
        bareLargest = bareMedian;
        std::printf("%10d %12.3f %12.3f %8.2f", lines, programMedian, bareMedian, programMedian / bareMedian);
        if (counted)
            std::printf(" %16.1f %16.1f\n", static_cast<double>(program.switches) / kSays,
                        static_cast<double>(bare.switches) / kSays);
        else
            std::printf(" %16s %16s\n", "not counted", "not counted");
    }
    std::printf("ratio of the medians, 1,000,000 lines / 0 lines: program %.2f, bare %.2f\n\n",
                programLargest / programSmallest, bareLargest / bareSmallest);
    bareWindow.window.hide();
    Activate(WidgetOf(*Nobody));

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
