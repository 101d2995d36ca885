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
#include <iterator>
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
};

// One side's says at one size: their times and their context switches.
struct Says {
    std::vector<double> ms;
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

// Milliseconds of one say of `text`, drawing included, added to `says`
// with its context switches.
void TimeOneSay(const Side& side, const QString& text, Says& says) {
    Activate(side.window);
    side.input->setText(text);
    Settle();
    const int blocksBefore = side.transcript->document()->blockCount();
    const long switchesBefore = ContextSwitches();
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(side.window->windowHandle(), Qt::Key_Return);
    Settle();
    says.ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    says.switches += ContextSwitches() - switchesBefore;
    const int added = side.transcript->document()->blockCount() - blocksBefore;
    // An empty bare transcript takes its first line into its one empty line.
    if ((added != 2 && !(added == 1 && blocksBefore == 1)) || !side.input->text().isEmpty())
        std::fprintf(stderr, "say-bench: the say did not land as expected\n");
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

    // The sizes come round in turn, so that a machine that speeds up or
    // slows down meanwhile weighs on all of them alike; at each visit both
    // sides are warmed up first, then they take turns.
    constexpr int kRounds = 3;
    constexpr int kWarmUp = 5;
    constexpr int kSaysPerRound = 21;
    constexpr int kSays = kRounds * kSaysPerRound;
    const int sizes[] = {0, 10000, 100000, 1000000};
    constexpr std::size_t kSizes = std::size(sizes);
    Says programSays[kSizes], bareSays[kSizes];
    const QString said = QStringLiteral("Привет, как дела у тебя сегодня");
    for (int round = 0; round < kRounds; ++round) {
        for (std::size_t size = 0; size < kSizes; ++size) {
            for (const Side* side : {&program, &bare}) {
                side->fill(sizes[size]);
                Settle();
                Says warmUp;
                for (int i = 0; i < kWarmUp; ++i) {
                    TimeOneSay(*side, said, warmUp);
                    TakeTwoLinesOff(side->transcript);
                }
            }
            for (int i = 0; i < kSaysPerRound; ++i) {
                TimeOneSay(program, said, programSays[size]);
                TakeTwoLinesOff(program.transcript);
                TimeOneSay(bare, said, bareSays[size]);
                TakeTwoLinesOff(bare.transcript);
            }
        }
    }
    std::printf(
        "One say against a bare Qt window's, in turns, median of %d each (%d rounds over the sizes):\n",
        kSays, kRounds);
    std::printf("%10s %12s %12s %8s %16s %16s\n", "lines", "program ms", "bare ms", "ratio", "program cs/say",
                "bare cs/say");
    const bool counted = ContextSwitches() >= 0;
    double programMedians[kSizes], bareMedians[kSizes];
    for (std::size_t size = 0; size < kSizes; ++size) {
        programMedians[size] = Median(programSays[size].ms);
        bareMedians[size] = Median(bareSays[size].ms);
        std::printf("%10d %12.3f %12.3f %8.2f", sizes[size], programMedians[size], bareMedians[size],
                    programMedians[size] / bareMedians[size]);
        if (counted)
            std::printf(" %16.1f %16.1f\n", static_cast<double>(programSays[size].switches) / kSays,
                        static_cast<double>(bareSays[size].switches) / kSays);
        else
            std::printf(" %16s %16s\n", "not counted", "not counted");
    }
    // From 10,000 lines on the transcript fills the memo and each say
    // scrolls it; an empty one does not.
    std::printf("ratio of the medians, 1,000,000 lines / 0 lines: program %.2f, bare %.2f\n",
                programMedians[kSizes - 1] / programMedians[0], bareMedians[kSizes - 1] / bareMedians[0]);
    std::printf("ratio of the medians, 1,000,000 lines / 10,000 lines: program %.2f, bare %.2f\n\n",
                programMedians[kSizes - 1] / programMedians[1], bareMedians[kSizes - 1] / bareMedians[1]);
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
