// The layer's promises, checked with real input on the offscreen platform.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <memory>

#include "Forms.h"
#include "ProbeForm.h"
#include "QtTestSupport.h"

// The test program's own icon, as every program on the layer supplies one.
namespace {
const char* const kIcon[] = {"2 2 2 1", ". c #000000", "# c #FFFFFF", ".#", "#."};
}
const forms::TIcon forms::MAINICON{kIcon};

namespace tarabon::test {
namespace {

using namespace forms;

class FormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        main = Make(bsSingle, true);
        dialog = Make(bsDialog, false);
        Application->MainForm = main.get();
        main->Show();
        Activate(*main);
    }
    void TearDown() override {
        dialog.reset();
        main.reset();
        Application->MainForm = nullptr;
        Settle();
    }

    static std::unique_ptr<TProbe> Make(TFormBorderStyle style, bool menu) {
        auto form = std::make_unique<TProbe>();
        ApplyFormDescription(*form, ProbeDescription(style, menu));
        return form;
    }

    QLineEdit* Edit() const { return static_cast<QLineEdit*>(WidgetOf(*main->Edit1)); }
    QPlainTextEdit* Memo() const { return static_cast<QPlainTextEdit*>(WidgetOf(*main->Memo1)); }

    std::unique_ptr<TProbe> main, dialog;
};

TEST_F(FormsTest, TopLevelGeometryIsTheFrameOutsideAndTheClientInside) {
    QWidget* window = WidgetOf(*main);
    // The outer size is the client's with the designed frame (3 pixels at
    // the sides and bottom, 18 above, caption included), whichever frame
    // the window manager draws.
    const QMargins frame(3, 18, 3, 3);
    const int menuHeight = detail::MenuBarHeightOf(*main);
    EXPECT_GT(menuHeight, 0);
    EXPECT_EQ(main->Left, 120);
    EXPECT_EQ(main->Top, 90);
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(120, 90));
    EXPECT_EQ(main->ClientWidth, 300);
    EXPECT_EQ(main->ClientHeight, 200);
    EXPECT_EQ(detail::ClientOf(*main)->geometry(), QRect(0, menuHeight, 300, 200));
    EXPECT_EQ(main->Width, 300 + frame.left() + frame.right());
    EXPECT_EQ(main->Height, 200 + menuHeight + frame.top() + frame.bottom());

    main->Left = 333;
    main->Top = 44;
    Settle();
    EXPECT_EQ(main->Left, 333);
    EXPECT_EQ(main->Top, 44);
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(333, 44));
}

TEST_F(FormsTest, ControlsSitAtTheirDesignedPixels) {
    EXPECT_EQ(WidgetOf(*main->Edit1)->geometry(), QRect(0, 170, 200, 21));
    EXPECT_EQ(WidgetOf(*main->Button1)->geometry(), QRect(210, 170, 80, 20));
    EXPECT_EQ(WidgetOf(*main->Bevel1)->geometry(), QRect(0, 150, 300, 1));
    EXPECT_EQ(main->Memo1->Left, 0);
    EXPECT_EQ(main->Memo1->Width, 300);
    // A label is as wide as its caption, whatever width it was designed with.
    const QFontMetrics metrics(WidgetOf(*main->Label1)->font());
    EXPECT_GE(main->Label1->Width, metrics.horizontalAdvance(QStringLiteral("Надпись")));
    EXPECT_EQ(main->Label1->Caption(), "Надпись");
}

TEST_F(FormsTest, BorderStyles) {
    QWidget* single = WidgetOf(*main);
    EXPECT_FALSE(single->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(single->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(single->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(single->minimumSize(), single->maximumSize()) << "the person cannot resize it";

    QWidget* fixedDialog = WidgetOf(*dialog);
    EXPECT_EQ(fixedDialog->windowType(), Qt::Dialog);
    EXPECT_FALSE(fixedDialog->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(fixedDialog->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(fixedDialog->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(fixedDialog->minimumSize(), fixedDialog->maximumSize());
}

TEST_F(FormsTest, ShowRunsOnShowBeforeTheWindowIsVisible) {
    bool visibleInHandler = true;
    dialog->OnShow = [&](TObject*) { visibleInHandler = dialog->Visible; };
    dialog->Show();
    EXPECT_FALSE(visibleInHandler);
    EXPECT_TRUE(dialog->Visible);
    dialog->Hide();
}

// Each way of closing a modal form: its result is cancel, its close event
// runs, it is hidden, and input reaches the other windows again.
TEST_F(FormsTest, ModalShowingEndsWithCancelOnEveryClosePath) {
    struct ClosePath {
        const char* name;
        std::function<void(TProbe&)> close;
    };
    const ClosePath paths[] = {
        {"Close() from a button's handler",
         [](TProbe& form) {
             form.Button1->OnClick = [&form](TObject*) { form.Close(); };
             Click(*form.Button1);
         }},
        {"the window system's close (close box, Alt+F4)", [](TProbe& form) { CloseBox(WindowOf(form)); }},
        {"Enter on the focused button",
         [](TProbe& form) {
             form.Button1->OnClick = [&form](TObject*) { form.Close(); };
             form.Button1->SetFocus();
             Press(Qt::Key_Return);
         }},
    };
    for (const auto& path : paths) {
        dialog->events.clear();
        bool mainBlocked = false;
        WhenModal([&](QWidget*) {
            // Input to the main window is blocked while the modal form is up.
            const auto before = main->events.size();
            Click(*main->Button1);
            mainBlocked = main->events.size() == before;
            path.close(*dialog);
        });
        const TModalResult result = dialog->ShowModal();
        EXPECT_EQ(result, mrCancel) << path.name;
        EXPECT_EQ(dialog->events, (std::vector<std::string>{"show", "close"})) << path.name;
        EXPECT_EQ(dialog->closeAction, caHide) << path.name;
        EXPECT_FALSE(dialog->Visible) << path.name;
        EXPECT_FALSE(dialog->Modal()) << path.name;
        EXPECT_TRUE(mainBlocked) << path.name;
        Activate(*main);
        Click(*main->Button1);
        EXPECT_EQ(main->events.back(), "click") << path.name << ": the main window answers again";
    }
}

TEST_F(FormsTest, AModalResultEndsTheShowingAndCaNoneKeepsItOpen) {
    dialog->keepOpen = true;
    int closes = 0;
    WhenModal([&](QWidget*) {
        dialog->ModalResult = mrOk;  // refused by the close handler
        QTimer::singleShot(20, [&] {
            closes = static_cast<int>(std::count(dialog->events.begin(), dialog->events.end(), "close"));
            EXPECT_TRUE(dialog->Visible);
            EXPECT_EQ(dialog->ModalResult(), mrNone);
            dialog->keepOpen = false;
            dialog->ModalResult = mrOk;
        });
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(dialog->Visible);
}

TEST_F(FormsTest, ShowingAVisibleFormModallyIsRefused) {
    dialog->Show();
    EXPECT_THROW(dialog->ShowModal(), std::logic_error);
    dialog->Hide();
}

TEST_F(FormsTest, EnterOrSpaceClicksTheFocusedButtonAndEscapePressesNothing) {
    struct KeyCase {
        Qt::Key key;
        bool clicks;
    };
    const KeyCase cases[] = {{Qt::Key_Return, true},
                             {Qt::Key_Enter, true},
                             {Qt::Key_Space, true},
                             {Qt::Key_Escape, false},
                             {Qt::Key_A, false}};
    for (const auto& c : cases) {
        main->events.clear();
        main->Button1->SetFocus();
        Settle();
        ASSERT_TRUE(main->Button1->Focused());
        Press(c.key);
        EXPECT_EQ(main->events.size(), c.clicks ? 1u : 0u) << QTest::toString(c.key);
        EXPECT_TRUE(main->Visible);
    }
}

TEST_F(FormsTest, EnterInTheEditOrTheMemoPressesNoButton) {
    main->events.clear();
    main->Edit1->SetFocus();
    Press(Qt::Key_Return);
    main->Memo1->SetFocus();
    Memo()->moveCursor(QTextCursor::End);
    Type("аб");
    Press(Qt::Key_Return);
    Type("в");
    EXPECT_TRUE(main->events.empty());
    EXPECT_EQ(main->Memo1->Lines->GetText(), "Memo1\nаб\nв");
}

TEST_F(FormsTest, EscapeInADialogDoesNothing) {
    bool stillOpen = false;
    WhenModal([&](QWidget*) {
        Press(Qt::Key_Escape);
        stillOpen = dialog->Visible && dialog->events == std::vector<std::string>{"show"};
        dialog->Close();
    });
    dialog->ShowModal();
    EXPECT_TRUE(stillOpen);
}

TEST_F(FormsTest, KeyPressSeesEveryTypedCharacterAndMayChangeOrCancelIt) {
    main->Edit1->SetFocus();
    Type(QStringLiteral("Аб1 ё🙂"));
    Press(Qt::Key_Return);
    EXPECT_EQ(main->typed, U"Аб1 ё🙂\r");
    EXPECT_EQ(main->Edit1->Text(), "Аб1 ё🙂");

    main->Edit1->Text = "";
    main->cancelKeys = true;
    Type("нет");
    EXPECT_EQ(main->Edit1->Text(), "");

    main->cancelKeys = false;
    main->replaceWith = U'Я';
    Type("ab");
    EXPECT_EQ(main->Edit1->Text(), "ЯЯ");
}

TEST_F(FormsTest, TypingCommittedByAnInputMethodGoesThroughKeyPress) {
    main->Edit1->SetFocus();
    Settle();
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("Да"));
    QCoreApplication::sendEvent(Edit(), &commit);
    EXPECT_EQ(main->typed, U"Да");
    EXPECT_EQ(main->Edit1->Text(), "Да");
}

TEST_F(FormsTest, FocusIntoTheEditSelectsAllButNotByAMouseClick) {
    main->Edit1->Text = "весь текст";
    main->Button1->SetFocus();
    Settle();
    Press(Qt::Key_Tab);  // Button1 -> Memo1
    Press(Qt::Key_Tab);  // Memo1 -> Edit1
    ASSERT_TRUE(main->Edit1->Focused());
    EXPECT_EQ(Edit()->selectedText(), QStringLiteral("весь текст"));

    main->Memo1->SetFocus();
    Settle();
    main->Edit1->SetFocus();
    Settle();
    EXPECT_EQ(Edit()->selectedText(), QStringLiteral("весь текст"));

    main->Memo1->SetFocus();
    Settle();
    Click(*main->Edit1, QPoint(5, 10));
    ASSERT_TRUE(main->Edit1->Focused());
    EXPECT_EQ(Edit()->selectedText(), QString());
}

TEST_F(FormsTest, TabFollowsTheTabOrderBothWays) {
    main->Edit1->SetFocus();
    Settle();
    const std::vector<TWinControl*> forward = {main->Button1, main->Memo1, main->Edit1};
    for (TWinControl* next : forward) {
        Press(Qt::Key_Tab);
        EXPECT_TRUE(next->Focused());
    }
    const std::vector<TWinControl*> backward = {main->Memo1, main->Button1, main->Edit1};
    for (TWinControl* next : backward) {
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(next->Focused());
    }
}

TEST_F(FormsTest, PastedLineBreaksBecomeBlanksInTheEdit) {
    const struct {
        QString pasted;
        std::string kept;
    } cases[] = {
        {QStringLiteral("один\nдва"), "один два"},
        {QStringLiteral("раз\r\nдва\rтри\n"), "раз два три "},
        {QStringLiteral("a\u2029b\u2028c"), "a b c"},
        {QStringLiteral("без переносов\t"), "без переносов\t"},
    };
    for (const auto& c : cases) {
        main->Edit1->Text = "";
        main->Edit1->SetFocus();
        QGuiApplication::clipboard()->setText(c.pasted);
        Press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(main->Edit1->Text(), c.kept);
        EXPECT_EQ(Edit()->cursorPosition(), Edit()->text().size()) << "the caret stays after the paste";
    }
}

TEST_F(FormsTest, TheEditHasNoLengthLimit) {
    const std::string longText(100000, 'x');
    main->Edit1->Text = longText;
    EXPECT_EQ(main->Edit1->Text(), longText);
    main->Edit1->SetFocus();
    Edit()->end(false);
    Type("я");
    EXPECT_EQ(main->Edit1->Text(), longText + "я");
}

TEST_F(FormsTest, AppendingPutsTheLineOnALineOfItsOwnAtTheEnd) {
    struct AppendCase {
        QString before;
        std::string after;
        std::size_t count;
    };
    const AppendCase cases[] = {
        {"", "Строка\n", 1},
        {"было\n", "было\nСтрока\n", 2},
        {"было", "было\nСтрока", 2},
        {"\n", "\nСтрока\n", 2},
    };
    for (const auto& c : cases) {
        Memo()->setPlainText(c.before);
        main->Memo1->Lines->Add("Строка");
        EXPECT_EQ(main->Memo1->Lines->GetText(), c.after) << c.before.toStdString();
        EXPECT_EQ(main->Memo1->Lines->Count(), c.count);
        EXPECT_EQ(Memo()->textCursor().position(), Memo()->document()->characterCount() - 1)
            << "the caret ends after the inserted text";
    }
    main->Memo1->Lines->Clear();
    EXPECT_EQ(main->Memo1->Lines->GetText(), "");
    EXPECT_EQ(main->Memo1->Lines->Count(), 0u);
}

TEST_F(FormsTest, AppendedLinesComeIntoViewAndLongLinesWrap) {
    main->Memo1->Lines->Clear();
    for (int i = 0; i < 300; ++i) main->Memo1->Lines->Add("строка " + std::to_string(i));
    main->Memo1->Lines->Add(std::string(5000, 'w'));  // one word, wider than the memo
    Settle();
    EXPECT_GT(Memo()->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(Memo()->viewport()->rect().contains(Memo()->cursorRect())) << "the end is in view";
    EXPECT_FALSE(Memo()->horizontalScrollBar()->isVisible());
    EXPECT_EQ(Memo()->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(Memo()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

// The letters after "&" work as a person uses them: Alt with the entry's
// letter opens its menu, the item's letter then runs its handler.
TEST_F(FormsTest, MenuItemsRunTheirHandlersFromTheKeyboardByTheirLetters) {
    main->events.clear();
    QTest::sendKeyEvent(QTest::Click, ActiveWindow(), static_cast<Qt::Key>(0x0424), QStringLiteral("ф"),
                        Qt::AltModifier);  // Alt+Ф: "&Файл"
    Settle();
    ASSERT_NE(qobject_cast<QMenu*>(QApplication::activePopupWidget()), nullptr) << "Alt+Ф opened no menu";
    EXPECT_TRUE(main->events.empty());
    Type(QStringLiteral("п"));  // "&Пункт"
    EXPECT_EQ(main->events, std::vector<std::string>{"menu"});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(FormsTest, AFailureInAHandlerIsShownAndTheProgramGoesOn) {
    Application->Title = "Заголовок программы";
    main->throwOnClick = true;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    Click(*main->Button1);
    EXPECT_EQ(title, QStringLiteral("Заголовок программы"));
    EXPECT_EQ(text, QStringLiteral("Сбой в обработчике"));
    EXPECT_EQ(icon, QMessageBox::Critical);

    main->throwOnClick = false;
    Activate(*main);
    Click(*main->Button1);
    EXPECT_EQ(main->events, (std::vector<std::string>{"show", "click", "click"}));
}

}  // namespace
}  // namespace tarabon::test
