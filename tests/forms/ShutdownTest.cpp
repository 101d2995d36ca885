// How a program on the layer ends: closing the main form ends the run, and
// the application then destroys its forms newest first; a failure outside
// the run is told in one line. One application object per process, so this
// test program makes its own.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Forms.h"
#include "qt/detail/TestAccess.h"

namespace {
std::vector<std::string> destroyed;
}  // namespace

class TFirst : public forms::TForm {
public:
    ~TFirst() override { destroyed.push_back("first"); }
    void FormShow(forms::TObject*) { shown = true; }
    bool shown = false;
};
class TSecond : public forms::TForm {
public:
    ~TSecond() override { destroyed.push_back("second"); }
};
class TThird : public forms::TForm {
public:
    ~TThird() override { destroyed.push_back("third"); }
};

const forms::FormDescription<TFirst>& FormDescriptionOf(const TFirst*) {
    static const forms::FormDescription<TFirst> d{
        .Caption = "Первая", .ClientWidth = 100, .ClientHeight = 50, .OnShow = &TFirst::FormShow};
    return d;
}
const forms::FormDescription<TSecond>& FormDescriptionOf(const TSecond*) {
    static const forms::FormDescription<TSecond> d{.Caption = "Вторая", .BorderStyle = forms::bsDialog};
    return d;
}
const forms::FormDescription<TThird>& FormDescriptionOf(const TThird*) {
    static const forms::FormDescription<TThird> d{.Caption = "Третья", .BorderStyle = forms::bsDialog};
    return d;
}

TEST(Shutdown, ClosingTheMainFormEndsTheRunAndFormsGoNewestFirst) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "shutdown_tests";
    char* argv[] = {name, nullptr};
    TFirst* first = nullptr;
    TSecond* second = nullptr;
    TThird* third = nullptr;
    {
        forms::TApplication application(argc, argv);
        forms::Application->CreateForm(first);
        forms::Application->CreateForm(second);
        forms::Application->CreateForm(third);
        EXPECT_EQ(forms::Application->MainForm, first);
        EXPECT_FALSE(second->Visible);
        EXPECT_FALSE(third->Visible);

        // The window system's close of the main window, as its close box sends.
        QTimer::singleShot(50, [&] { forms::detail::WidgetOf(*first)->windowHandle()->close(); });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        bool timedOut = false;
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        watchdog.start(5000);
        forms::Application->Run();
        EXPECT_FALSE(timedOut);
        EXPECT_TRUE(first->shown);
        EXPECT_TRUE(forms::Application->Terminated());
        EXPECT_TRUE(destroyed.empty());
    }
    EXPECT_EQ(destroyed, (std::vector<std::string>{"third", "second", "first"}));
    EXPECT_EQ(forms::Application, nullptr);
}

// A failure outside the event loop ends the program in one line on standard
// error, named for the program, whatever was thrown.
TEST(Shutdown, AnEndingFailureIsToldInOneLine) {
    const forms::TProgramIdentity program{.Name = "tarabon"};
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[] { throw std::runtime_error("нет места на диске"); }, "tarabon: нет места на диске\n"},
        {[] { throw 42; }, "tarabon: Неизвестная ошибка.\n"},
    };
    for (const auto& [failing, line] : cases) {
        testing::internal::CaptureStderr();
        try {
            failing();
        } catch (...) {
            forms::ReportFailure(program);
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), line);
    }
}
