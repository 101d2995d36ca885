// One say (Enter in the input line until both lines are in the transcript
// and the input line is empty) with the transcript already holding 0 to
// 1,000,000 lines, against a bare Qt window doing the same appends in the
// same run; and a 1,000,000-character line pasted and said. On the offscreen
// platform, with real key events; each side at each size in a process of its
// own (`say-bench --side program|bare LINES SAYS WARM-UP` runs one).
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
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <unistd.h>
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

// The timed part of a say, a function of its own so that a profiler can be
// pointed at it alone (valgrind --toggle-collect='*PressEnter*').
[[gnu::noinline]] void PressEnter(QWidget* window) {
    QTest::keyClick(window->windowHandle(), Qt::Key_Return);
    Settle();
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
    PressEnter(side.window);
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

// The program's window, shown and active, its input line focused.
Side ShowProgram() {
    forms::Application->Title = "Тарабон. Программа-собеседник";
    forms::Application->CreateForm(Nobody);
    forms::Application->CreateForm(AboutTB);
    forms::Application->CreateForm(HelpTB);
    forms::Application->MainForm->Show();
    Activate(WidgetOf(*Nobody));
    Nobody->Replika->SetFocus();
    Settle();
    // The program's transcript: each line followed by a line break.
    return {WidgetOf(*Nobody), InputLine(), Transcript(), [](int lines) {
                Transcript()->setPlainText(Lines(lines));
                Transcript()->moveCursor(QTextCursor::End);
            }};
}

// The bare window, shown and active: Enter appends both lines as the
// toolkit appends them.
Side ShowBare(BareWindow& bare) {
    QObject::connect(bare.input, &QLineEdit::returnPressed, [&bare] {
        bare.transcript->appendPlainText(QStringLiteral("Человек: ") + bare.input->text());
        bare.transcript->appendPlainText(QStringLiteral("Тарабон: Расскажите об этом подробнее."));
        bare.input->clear();
    });
    bare.window.show();
    Activate(&bare.window);
    bare.input->setFocus();
    Settle();
    return {&bare.window, bare.input, bare.transcript, [&bare](int lines) {
                QString text = Lines(lines);
                text.chop(1);
                bare.transcript->setPlainText(text);
                bare.transcript->moveCursor(QTextCursor::End);
            }};
}

const QString& Said() {
    static const QString said = QStringLiteral("Привет, как дела у тебя сегодня");
    return said;
}

// One side at one size: filled, warmed up, then each timed say printed as
// its milliseconds and context switches, one say a line.
int RunSide(std::string_view which, int lines, int says, int warmUp) {
    std::unique_ptr<BareWindow> bareWindow;
    Side side{};
    if (which == "program") {
        side = ShowProgram();
    } else if (which == "bare") {
        bareWindow = std::make_unique<BareWindow>();
        side = ShowBare(*bareWindow);
    } else {
        std::fprintf(stderr, "say-bench: no side called %.*s (program or bare)\n",
                     static_cast<int>(which.size()), which.data());
        return 2;
    }
    side.fill(lines);
    Settle();
    Says warm;
    for (int i = 0; i < warmUp; ++i) {
        TimeOneSay(side, Said(), warm);
        TakeTwoLinesOff(side.transcript);
    }
    Says timed;
    for (int i = 0; i < says; ++i) {
        const long before = timed.switches;
        TimeOneSay(side, Said(), timed);
        TakeTwoLinesOff(side.transcript);
        std::printf("%.6f %ld\n", timed.ms.back(), timed.switches - before);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// Runs one side at one size in a process of its own and adds its says to
// `into`; whatever else the process writes is passed on, each line once.
bool RunSideApart(const std::string& self, const char* which, int lines, int says, int warmUp, Says& into) {
    std::string quoted = "'";
    for (const char c : self) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    const std::string command = quoted + " --side " + which + " " + std::to_string(lines) + " " +
                                std::to_string(says) + " " + std::to_string(warmUp) + " 2>&1";
    FILE* child = popen(command.c_str(), "r");
    if (!child) return false;
    static std::set<std::string> told;
    char line[512];
    int got = 0;
    while (std::fgets(line, sizeof line, child)) {
        double ms = 0;
        long switches = 0;
        if (std::sscanf(line, "%lf %ld", &ms, &switches) == 2) {
            into.ms.push_back(ms);
            into.switches += switches;
            ++got;
        } else if (told.insert(line).second) {
            std::fputs(line, stderr);
        }
    }
    return pclose(child) == 0 && got == says;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 6 && std::string_view(argv[1]) == "--side") {
        forms::TApplication application(argc, argv);
        return RunSide(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    }
    if (argc != 1) {
        std::fprintf(stderr, "usage: say-bench (or say-bench --side program|bare LINES SAYS WARM-UP)\n");
        return 2;
    }

    // Each side at each size runs in a process of its own. Taking turns in
    // one process, the program's say in a full memo came straight after the
    // bare window's, whose scroll and pool-drawn scroll bar had just gone
    // through the caches, while in an empty memo it came after a bare say
    // that scrolls nothing: the full memo's figure was inflated, the empty
    // one's hardly. The processes take turns, program then bare, and the
    // sizes come round in rounds, so that a machine that speeds up or slows
    // down meanwhile weighs on all of them alike; each process is warmed up
    // by the same says before it is timed.
    const std::string self = [&] {
        char path[4096];
        const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
        return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string(argv[0]);
    }();
    constexpr int kRounds = 5;
    constexpr int kWarmUp = 10;
    constexpr int kSaysPerRound = 21;
    constexpr int kSays = kRounds * kSaysPerRound;
    const int sizes[] = {0, 10000, 100000, 1000000};
    constexpr std::size_t kSizes = std::size(sizes);
    Says programSays[kSizes], bareSays[kSizes];
    for (int round = 0; round < kRounds; ++round) {
        for (std::size_t size = 0; size < kSizes; ++size) {
            if (!RunSideApart(self, "program", sizes[size], kSaysPerRound, kWarmUp, programSays[size]) ||
                !RunSideApart(self, "bare", sizes[size], kSaysPerRound, kWarmUp, bareSays[size])) {
                std::fprintf(stderr, "say-bench: a side at %d lines did not finish its says\n", sizes[size]);
                return 1;
            }
        }
    }
    std::printf(
        "One say against a bare Qt window's, each in a process of its own,\n"
        "median of %d each (%d rounds over the sizes):\n",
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
    std::fflush(stdout);

    // A huge line, pasted and said.
    forms::TApplication application(argc, argv);
    ShowProgram();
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
