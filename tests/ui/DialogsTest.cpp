// The Help and About windows, opened from the main window's menu with the
// keyboard and closed every way a person can.
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QAccessible>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <cstdint>

#include "AccessibleEvents.h"
#include "ProgramTest.h"
#include "TextQuestions.h"

namespace tarabon::test {
namespace {

class DialogsTest : public ProgramTest {
protected:
    // Alt+С opens "&Справка"; then the item's own letter.
    static void ChooseFromHelpMenu(const QString& letter) {
        QTest::sendKeyEvent(QTest::Click, ActiveWindow(), static_cast<Qt::Key>(0x0421), QStringLiteral("с"),
                            Qt::AltModifier);
        Settle();
        Type(letter);
    }
    static void OpenHelp() { ChooseFromHelpMenu(QStringLiteral("с")); }
    static void OpenAbout() { ChooseFromHelpMenu(QStringLiteral("о")); }

    static QPlainTextEdit* HelpMemo() { return static_cast<QPlainTextEdit*>(WidgetOf(*HelpTB->TextTB)); }
};

TEST_F(DialogsTest, HelpShowsItsThirteenLinesEveryTimeAndForgetsEdits) {
    std::vector<std::string> first, second;
    WhenModal([&](QWidget* modal) {
        EXPECT_EQ(modal, WidgetOf(*HelpTB));
        EXPECT_TRUE(HelpTB->TextTB->Focused());
        Type(QStringLiteral("правка"));
        HelpMemo()->moveCursor(QTextCursor::Start);
        Type(QStringLiteral("ещё"));
        first = Lines(HelpTB->TextTB->Lines->GetText());
        CloseBox(WindowOf(*HelpTB));
    });
    OpenHelp();
    ASSERT_FALSE(HelpTB->Visible);
    Activate(*Nobody);
    WhenModal([&](QWidget*) {
        second = Lines(HelpTB->TextTB->Lines->GetText());
        CloseBox(WindowOf(*HelpTB));
    });
    OpenHelp();
    // The caret starts after the break that closes line 13.
    ASSERT_EQ(first.size(), 14u);
    EXPECT_EQ(first.back(), "правка");
    ASSERT_EQ(second.size(), 13u);
    EXPECT_EQ(first[0], "ещё" + second[0]);
    EXPECT_EQ(std::vector<std::string>(first.begin() + 1, first.end() - 1),
              std::vector<std::string>(second.begin() + 1, second.end()))
        << "the second showing has the text anew, edits gone";
}

// With a face of the design's widths the thirteen lines wrap into rows that
// the memo holds with the caret's row after them, so the text opens from its
// first row. The memo is as tall as the window's outer size with the
// designed frame, whatever the window manager draws; this runs again under
// several of them, at twice the pixels too (xvfb.HelpWholeOnEveryDesktop).
TEST_F(DialogsTest, HelpOpensAtItsFirstRowWithTheCaretInView) {
    int scroll = -1, firstRowTop = -1;
    QRect caret, viewport;
    QString family;
    WhenModal([&](QWidget*) {
        Settle();
        QPlainTextEdit* memo = HelpMemo();
        scroll = memo->verticalScrollBar()->value();
        firstRowTop = memo->cursorRect(QTextCursor(memo->document())).top();
        caret = memo->cursorRect();
        viewport = memo->viewport()->rect();
        family = QFontInfo(memo->font()).family();
        HelpTB->Close();
    });
    OpenHelp();
    // Decided by what is installed, not by what the memo got: a lost
    // stand-in must fail here, not skip.
    if (!QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")))
        GTEST_SKIP() << "the face with the design's widths is not installed";
    EXPECT_EQ(family.toStdString(), "Liberation Sans") << "the stand-in face was not taken";
    EXPECT_EQ(scroll, 0) << "rows scrolled out of sight";
    EXPECT_GE(firstRowTop, 0);
    EXPECT_TRUE(viewport.contains(caret))
        << "caret at " << caret.top() << ".." << caret.bottom() << " of " << viewport.height();
    EXPECT_LT(caret.top(), HelpTB->ClientHeight) << "the caret's row starts below the window";
}

// Tab and Shift+Tab in Help, whose only control is its text, change
// nothing; every question a screen reader asks of the text has its answer.
TEST_F(DialogsTest, HelpKeepsItsTextOnTabAndAnswersEveryQuestion) {
    std::string before;
    std::vector<std::string> after;
    WhenModal([&](QWidget*) {
        before = HelpTB->TextTB->Lines->GetText();
        for (const auto modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
            Press(Qt::Key_Tab, modifiers);
            after.push_back(HelpTB->TextTB->Lines->GetText());
        }
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        after.push_back(HelpTB->TextTB->Lines->GetText());
        AskEverything(QAccessible::queryAccessibleInterface(WidgetOf(*HelpTB->TextTB)),
                      QString::fromStdString(before));
        HelpTB->Close();
    });
    OpenHelp();
    EXPECT_EQ(after, std::vector<std::string>(3, before));
}

// While Help or About is open, the main window's controls say they cannot
// be used (the window refuses them), and say it no longer once it closes.
TEST_F(DialogsTest, UnderADialogTheMainWindowsControlsSayTheyCannotBeUsed) {
    const forms::TControl* controls[] = {Nobody->Replika, Nobody->Say, Nobody->Dialog};
    const auto disabled = [&] {
        std::vector<bool> states;
        for (const forms::TControl* control : controls)
            states.push_back(QAccessible::queryAccessibleInterface(WidgetOf(*control))->state().disabled);
        return states;
    };
    for (const bool help : {true, false}) {
        NotificationsHeard heard;
        std::vector<bool> under;
        QStringList toldUnder;
        WhenModal([&](QWidget*) {
            under = disabled();
            toldUnder = heard.Told();
            help ? HelpTB->Close() : AboutTB->Close();
        });
        help ? OpenHelp() : OpenAbout();
        Settle();
        const char* name = help ? "Help" : "About";
        EXPECT_EQ(under, std::vector<bool>(3, true)) << name;
        EXPECT_EQ(disabled(), std::vector<bool>(3, false)) << name;
        EXPECT_EQ(
            toldUnder.filter(QRegularExpression(QStringLiteral("^unusable "))).join(" | ").toStdString(),
            "unusable Ваша реплика | unusable Сказать | unusable Диалог")
            << name;
        EXPECT_EQ(
            heard.Told().filter(QRegularExpression(QStringLiteral("^usable "))).join(" | ").toStdString(),
            "usable Ваша реплика | usable Сказать | usable Диалог")
            << name;
    }
}

TEST_F(DialogsTest, HelpTextFollowsItsRules) {
    std::string text;
    WhenModal([&](QWidget*) {
        text = HelpTB->TextTB->Lines->GetText();
        HelpTB->Close();
    });
    OpenHelp();
    ASSERT_EQ(text.back(), '\n');
    const auto lines = Lines(text);
    ASSERT_EQ(lines.size(), 13u);
    for (std::size_t i : {1u, 7u, 10u, 12u}) EXPECT_EQ(lines[i], "") << "line " << i + 1;
    for (const auto& line : lines) {
        if (line.empty()) continue;
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
        for (const char* dash : {"–", "—", "‐"}) EXPECT_EQ(line.find(dash), std::string::npos) << line;
    }
    EXPECT_EQ(lines[0], "Программа Тарабон - пример простейшей необучаемой программы-собеседника.");
    EXPECT_NE(lines[9].find("языка программирования - один день."), std::string::npos);
    // The figures are the phrase base's own.
    EXPECT_NE(lines[3].find("различает 30 ключевых слов"), std::string::npos);
    EXPECT_NE(lines[3].find("20 универсальных ответов на вопрос и 100 ответов"), std::string::npos);
    // Line 12: two sentences, the second naming the site and the section in
    // double quotes and ending with the address, without a full stop.
    const std::string& sources = lines[11];
    EXPECT_EQ(sources.rfind("Данная программа написана в качестве примера к статье о написании простейших "
                            "программ-собеседников. Полный текст статьи находится на сайте \"",
                            0),
              0u);
    EXPECT_NE(sources.find("\" в разделе \"Программы-собеседники\": https://"), std::string::npos);
    EXPECT_NE(sources.back(), '.');
}

TEST_F(DialogsTest, BothDialogsOpenAtTheMainWindowsCornerPlusTwentyWhereverItIs) {
    struct Placement {
        int left, top;
    };
    const Placement places[] = {{250, 175}, {40, 300}, {1000, 700}};
    for (const auto& place : places) {
        Nobody->Left = place.left;
        Nobody->Top = place.top;
        Settle();
        for (bool help : {true, false}) {
            int left = 0, top = 0;
            forms::TForm* dialog = help ? static_cast<forms::TForm*>(HelpTB) : AboutTB;
            WhenModal([&](QWidget*) {
                left = dialog->Left;
                top = dialog->Top;
                dialog->Close();
            });
            Activate(*Nobody);
            help ? OpenHelp() : OpenAbout();
            EXPECT_EQ(left, place.left + 20) << (help ? "Help" : "About");
            EXPECT_EQ(top, place.top + 20) << (help ? "Help" : "About");
        }
    }
    Nobody->Left = 250;
    Nobody->Top = 175;
}

// Moved as a window manager moves it for the person's drag: in the
// screen's pixels, its size in them left as it was.
void MoveAsTheWindowManagerDoes(QWidget* window, QPoint screenPixels) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    const std::uint32_t place[] = {static_cast<std::uint32_t>(screenPixels.x()),
                                   static_cast<std::uint32_t>(screenPixels.y())};
    xcb_configure_window(x11->connection(), static_cast<xcb_window_t>(window->winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
    xcb_flush(x11->connection());
}

// On each screen, whatever its scale (two monitors of two scales on one X
// screen, QT_SCREEN_SCALE_FACTORS="1;2"), the main window dragged there is
// the design's size there and so holds its controls, and the dialogs open
// at its corner + 20. A window that kept its size in the screen's pixels
// from the first screen stood at half its size in Qt's on the second, the
// input line and the button outside it.
TEST_F(DialogsTest, OnEveryScreenTheMainWindowHoldsItsControlsAndTheDialogsOpenAtPlusTwenty) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2 || !qApp->nativeInterface<QNativeInterface::QX11Application>())
        GTEST_SKIP() << "needs two screens of an X display";
    QWidget* window = WidgetOf(*Nobody);
    const QSize designed = window->minimumSize();
    for (QScreen* screen : screens) {
        // 200 and 100 of the screen's pixels in from its corner: the frame's
        // corner, which the window manager keeps as it takes the client.
        const QPoint origin = screen->geometry().topLeft();
        const QPoint corner = origin + QPoint(200, 100) / screen->devicePixelRatio();
        MoveAsTheWindowManagerDoes(window, origin + QPoint(200, 100));
        const QString name = screen->name();
        ASSERT_TRUE(WaitFor([&] { return window->screen() == screen && window->size() == designed; }, 5000))
            << name.toStdString() << ": the main window at " << window->width() << "x" << window->height();
        EXPECT_EQ(window->devicePixelRatio(), screen->devicePixelRatio()) << name.toStdString();
        for (const forms::TControl* control :
             std::initializer_list<const forms::TControl*>{Nobody->Dialog, Nobody->Replika, Nobody->Say}) {
            const QWidget* widget = WidgetOf(*control);
            const QRect inWindow(widget->mapTo(window, QPoint()), widget->size());
            EXPECT_TRUE(window->rect().contains(inWindow))
                << name.toStdString() << ": a control at " << inWindow.x() << "," << inWindow.y();
        }
        ASSERT_TRUE(WaitFor([&] { return Nobody->Left == corner.x() && Nobody->Top == corner.y(); }))
            << name.toStdString() << ": the main window's corner";
        for (forms::TForm* dialog :
             {static_cast<forms::TForm*>(HelpTB), static_cast<forms::TForm*>(AboutTB)}) {
            int left = 0, top = 0;
            WhenModal([&](QWidget*) {
                left = dialog->Left;
                top = dialog->Top;
                dialog->Close();
            });
            Activate(*Nobody);
            dialog == HelpTB ? OpenHelp() : OpenAbout();
            EXPECT_EQ(left, corner.x() + 20) << name.toStdString() << ", " << dialog->Caption();
            EXPECT_EQ(top, corner.y() + 20) << name.toStdString() << ", " << dialog->Caption();
        }
    }
    Nobody->Left = 250;
    Nobody->Top = 175;
    EXPECT_TRUE(WaitFor([&] { return window->size() == designed; }));
}

TEST_F(DialogsTest, TheHelpMemoTakesTheWindowsOuterSize) {
    QSize memo, outer;
    WhenModal([&](QWidget*) {
        memo = WidgetOf(*HelpTB->TextTB)->size();
        outer = QSize(HelpTB->Width, HelpTB->Height);
        HelpTB->Close();
    });
    OpenHelp();
    EXPECT_EQ(HelpTB->ClientWidth, 505);
    EXPECT_EQ(HelpTB->ClientHeight, 335);
    EXPECT_EQ(memo, outer);
    // The designed frame: 3 pixels at either side, 21 above and below.
    EXPECT_EQ(memo, QSize(511, 356));
}

struct CloseWay {
    const char* name;
    void (*close)();
};

const CloseWay kAboutCloses[] = {
    {"a click on Закрыть", [] { Click(*AboutTB->Button1); }},
    {"Enter", [] { Press(Qt::Key_Return); }},
    {"Space", [] { Press(Qt::Key_Space); }},
    {"the close box", [] { CloseBox(WindowOf(*AboutTB)); }},
    // As it reaches the program where no window manager takes it.
    {"Alt+F4", [] { Press(Qt::Key_F4, Qt::AltModifier); }},
};

TEST_F(DialogsTest, AboutClosesEveryWayAndGivesTheFocusBackToTheInputLine) {
    for (const auto& way : kAboutCloses) {
        for (forms::TWinControl* before : {static_cast<forms::TWinControl*>(Nobody->Say),
                                           static_cast<forms::TWinControl*>(Nobody->Dialog)}) {
            Activate(*Nobody);
            before->SetFocus();
            Settle();
            bool buttonFocused = false;
            WhenModal([&](QWidget*) {
                buttonFocused = AboutTB->Button1->Focused();
                way.close();
            });
            OpenAbout();
            EXPECT_TRUE(buttonFocused) << way.name;
            EXPECT_FALSE(AboutTB->Visible) << way.name;
            ASSERT_TRUE(WaitFor([] { return Nobody->Replika->Focused(); })) << way.name;
        }
    }
}

TEST_F(DialogsTest, HelpClosesByTheCloseBoxOrAltF4AndGivesTheFocusBackToTheInputLine) {
    if (WindowManagerDecidesActivation())
        GTEST_SKIP() << "which window is active after Help closes is the window manager's to decide "
                        "here; the person's tests check the return with real input";
    for (const CloseWay& way : {CloseWay{"the close box", [] { CloseBox(WindowOf(*HelpTB)); }},
                                CloseWay{"Alt+F4", [] { Press(Qt::Key_F4, Qt::AltModifier); }}}) {
        Activate(*Nobody);
        Nobody->Say->SetFocus();
        Settle();
        WhenModal([&](QWidget*) { way.close(); });
        OpenHelp();
        EXPECT_FALSE(HelpTB->Visible) << way.name;
        EXPECT_TRUE(WaitFor([] { return Nobody->Replika->Focused(); })) << way.name;
    }
}

// A screen reader reads a dialog's description as the dialog opens: it is
// the text the dialog shows, the whole Help text and About's five labels.
TEST_F(DialogsTest, BothDialogsAreDescribedByTheTextTheyShowAsTheyOpen) {
    auto description = [](const forms::TForm& form) {
        return QAccessible::queryAccessibleInterface(WidgetOf(form))
            ->text(QAccessible::Description)
            .toStdString();
    };
    std::string help, about;
    WhenModal([&](QWidget*) {
        help = description(*HelpTB);
        CloseBox(WindowOf(*HelpTB));
    });
    OpenHelp();
    Activate(*Nobody);
    // All of it but the break after line 12 and the empty line 13.
    EXPECT_EQ(help + "\n\n", HelpTB->TextTB->Lines->GetText());
    EXPECT_EQ(help.rfind("Программа Тарабон - пример простейшей необучаемой программы-собеседника.\n\n", 0),
              0u);
    WhenModal([&](QWidget*) {
        about = description(*AboutTB);
        CloseBox(WindowOf(*AboutTB));
    });
    OpenAbout();
    EXPECT_EQ(about,
              "Тарабон\nПрограмма-собеседник\nРазработчики, 2026\ntarabon@example.org\nhttps://example.org/");
    EXPECT_EQ(description(*Nobody), "");
}

TEST_F(DialogsTest, EscapeDoesNothingInAbout) {
    bool open = false;
    WhenModal([&](QWidget*) {
        Press(Qt::Key_Escape);
        open = AboutTB->Visible;
        AboutTB->Close();
    });
    OpenAbout();
    EXPECT_TRUE(open);
}

TEST_F(DialogsTest, WhileADialogIsOpenTheMainWindowDoesNotRespond) {
    Type(QStringLiteral("Привет"));
    bool menuOpened = true;
    WhenModal([&](QWidget*) {
        Click(*Nobody->Say);
        QTest::sendKeyEvent(QTest::Click, WindowOf(*Nobody), static_cast<Qt::Key>(0x0414),
                            QStringLiteral("д"), Qt::AltModifier);
        Settle();
        menuOpened = QApplication::activePopupWidget() != nullptr;
        CloseBox(WindowOf(*Nobody));  // its close box
        Settle();
        AboutTB->Close();
    });
    OpenAbout();
    EXPECT_FALSE(menuOpened);
    EXPECT_EQ(TranscriptText(), "") << "Сказать did not answer";
    EXPECT_FALSE(forms::Application->Terminated()) << "the close box did not answer";
    EXPECT_TRUE(Nobody->Visible);
}

// Not by the ways a screen reader has either: its actions click a button
// and trigger a menu item without any input event, and are refused alike.
TEST_F(DialogsTest, WhileADialogIsOpenTheMainWindowRefusesActionsAsked) {
    Type(QStringLiteral("Привет"));
    bool aboutOpened = true;
    WhenModal([&](QWidget*) {
        static_cast<QPushButton*>(WidgetOf(*Nobody->Say))->click();
        forms::detail::ActionOf(*Nobody->N2)->trigger();  // Новый диалог
        forms::detail::ActionOf(*Nobody->N6)->trigger();  // О программе...
        forms::detail::ActionOf(*Nobody->N3)->trigger();  // Выход
        Settle();
        aboutOpened = AboutTB->Visible;
        HelpTB->Close();
    });
    Nobody->Dialog->Lines->Add("до справки");
    OpenHelp();
    EXPECT_FALSE(aboutOpened);
    EXPECT_EQ(TranscriptText(), "до справки\n") << "Сказать or Новый диалог answered";
    EXPECT_FALSE(forms::Application->Terminated()) << "Выход answered";
    // Once the dialog is closed they answer again.
    forms::detail::ActionOf(*Nobody->N2)->trigger();
    Settle();
    EXPECT_EQ(TranscriptText(), "");
}

}  // namespace
}  // namespace tarabon::test
