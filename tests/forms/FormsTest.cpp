// The layer's promises, with real input in a live event loop, written once
// for both insides: Driver.h is how each gives input and reads back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <variant>
#include <vector>

#include "Driver.h"
#include "Forms.h"
#include "ProbeFixture.h"
#include "ProbeForm.h"

namespace tarabon::test {
namespace {

using namespace forms;
using namespace drive;

class FormsTest : public ProbeFormsTest {};

// Why a test that asks which window is active after a modal showing does
// not run where a window manager decides that.
constexpr const char* kActivationIsTheWindowManagers =
    "which window is active after a modal showing is the window manager's to decide here; "
    "the person's tests check it with real input";

TEST_F(FormsTest, TopLevelGeometryIsTheFrameOutsideAndTheClientInside) {
    const Rect frame = FrameOf(*main), client = ClientOf(*main);
    EXPECT_EQ(main->Left, 120);
    EXPECT_EQ(main->Top, 90);
    EXPECT_EQ(frame.left, 120);
    EXPECT_EQ(frame.top, 90);
    EXPECT_EQ(client.width, 300);
    EXPECT_EQ(client.height, 200);
    EXPECT_EQ(main->ClientWidth, 300);
    EXPECT_EQ(main->ClientHeight, 200);
    // The outer size is the client's with the frame the inside counts.
    const Margins counted = CountedFrameOf(*main);
    EXPECT_EQ(main->Width, 300 + counted.left + counted.right);
    EXPECT_EQ(main->Height, 200 + MenuBarHeightOf(*main) + counted.top + counted.bottom);
    // The menu bar lies between the frame's top and the client area.
    EXPECT_GT(MenuBarHeightOf(*main), 0);
    EXPECT_GE(client.top - frame.top, MenuBarHeightOf(*main));
    EXPECT_LE(client.top + client.height, frame.top + frame.height);

    main->Left = 333;
    main->Top = 44;
    Eventually([&] { return FrameOf(*main).left == 333 && FrameOf(*main).top == 44; });
    EXPECT_EQ(main->Left, 333);
    EXPECT_EQ(main->Top, 44);
    EXPECT_EQ(FrameOf(*main).left, 333);
    EXPECT_EQ(FrameOf(*main).top, 44);
    EXPECT_EQ(ClientOf(*main).width, 300);
}

TEST_F(FormsTest, BorderStyles) {
    const Frame single = FrameKindOf(*main);
    EXPECT_FALSE(single.dialog);
    EXPECT_FALSE(single.resizable) << "the person cannot resize it";
    EXPECT_TRUE(single.minimiseBox);
    EXPECT_FALSE(single.maximiseBox);
    EXPECT_TRUE(single.closeBox);

    const Frame fixedDialog = FrameKindOf(*dialog);
    EXPECT_TRUE(fixedDialog.dialog);
    EXPECT_FALSE(fixedDialog.resizable);
    EXPECT_FALSE(fixedDialog.minimiseBox);
    EXPECT_FALSE(fixedDialog.maximiseBox);
    EXPECT_TRUE(fixedDialog.closeBox);
}

TEST_F(FormsTest, ControlsSitAtTheirDesignedPixelsInTheDesignFont) {
    EXPECT_EQ(BoundsOf(*main->Edit1), (Rect{0, 170, 200, 21}));
    EXPECT_EQ(BoundsOf(*main->Button1), (Rect{210, 170, 80, 20}));
    EXPECT_EQ(BoundsOf(*main->Bevel1), (Rect{0, 150, 300, 1}));
    EXPECT_EQ(BoundsOf(*main->Memo1), (Rect{0, 0, 300, 120}));
    EXPECT_EQ(main->Button1->Caption(), "Кнопка");
    EXPECT_EQ(main->Caption(), "Главная проба");
    // The designed face, or the one that stands in for it, at its pixel height.
    EXPECT_EQ(FaceOf(*main->Edit1).pixelHeight, 11);
    EXPECT_EQ(FaceOf(*main->Edit1).family, ShownFaceFor("MS Sans Serif"));
    // A label is as wide as its caption, whatever width it was designed with.
    EXPECT_EQ(main->Label1->Caption(), "Надпись");
    EXPECT_EQ(BoundsOf(*main->Label1).left, 0);
    EXPECT_GE(BoundsOf(*main->Label1).width, TextWidthIn(*main->Label1, "Надпись"));
    EXPECT_EQ(main->Label1->Width, BoundsOf(*main->Label1).width);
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
    if (WindowManagerDecidesActivation()) GTEST_SKIP() << kActivationIsTheWindowManagers;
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
        {"the close box", [](TProbe& form) { CloseBox(form); }},
        {"Alt+F4", [](TProbe&) { Press(Key::F4, Alt); }},
        {"Enter on the focused button",
         [](TProbe& form) {
             form.Button1->OnClick = [&form](TObject*) { form.Close(); };
             form.Button1->SetFocus();
             Press(Key::Return);
         }},
    };
    for (const auto& path : paths) {
        dialog->events.clear();
        main->events.clear();
        bool mainBlocked = false, dialogActive = false;
        WhenModal([&] {
            dialogActive = IsActive(*dialog);
            // Input to the main window is refused while the modal form is up.
            Click(*main->Button1);
            mainBlocked = main->events.empty();
            path.close(*dialog);
        });
        const TModalResult result = dialog->ShowModal();
        EXPECT_EQ(result, mrCancel) << path.name;
        EXPECT_EQ(dialog->events, (std::vector<std::string>{"show", "close"})) << path.name;
        EXPECT_EQ(dialog->closeAction, caHide) << path.name;
        EXPECT_FALSE(dialog->Visible) << path.name;
        EXPECT_FALSE(dialog->Modal()) << path.name;
        EXPECT_TRUE(dialogActive) << path.name;
        EXPECT_TRUE(mainBlocked) << path.name;
        Settle();
        EXPECT_TRUE(IsActive(*main)) << path.name << ": the main window is active again";
        Click(*main->Button1);
        EXPECT_EQ(main->events, std::vector<std::string>{"click"})
            << path.name << ": the main window answers again";
    }
}

TEST_F(FormsTest, AModalResultEndsTheShowingAndCaNoneKeepsItOpen) {
    // Any result but mrNone ends the showing and is what ShowModal returns.
    constexpr TModalResult kAnswered = 1;
    dialog->keepOpen = true;
    bool keptOpen = false;
    WhenModal([&] {
        dialog->ModalResult = kAnswered;  // refused by the close handler
        WhenModal([&] {
            keptOpen = dialog->Visible && dialog->ModalResult() == mrNone;
            dialog->keepOpen = false;
            dialog->ModalResult = kAnswered;
        });
    });
    EXPECT_EQ(dialog->ShowModal(), kAnswered);
    EXPECT_TRUE(keptOpen);
    EXPECT_EQ(std::count(dialog->events.begin(), dialog->events.end(), "close"), 2);
    EXPECT_FALSE(dialog->Visible);
}

TEST_F(FormsTest, ShowingAVisibleFormModallyIsRefused) {
    dialog->Show();
    EXPECT_THROW(dialog->ShowModal(), std::logic_error);
    dialog->Hide();
}

// A dialog's close handler puts the focus back in the main window, which is
// inactive then: the focus is there when the main window is active again.
TEST_F(FormsTest, FocusSetWhileTheWindowIsInactiveIsWhereItReturns) {
    if (WindowManagerDecidesActivation()) GTEST_SKIP() << kActivationIsTheWindowManagers;
    main->Button1->SetFocus();
    Settle();
    WhenModal([&] {
        main->Edit1->SetFocus();
        dialog->Close();
    });
    dialog->ShowModal();
    Settle();
    EXPECT_TRUE(main->Edit1->Focused());
}

TEST_F(FormsTest, EnterOrSpaceClicksTheFocusedButtonAndEscapePressesNothing) {
    struct KeyCase {
        const char* name;
        Key key;
        bool clicks;
    };
    const KeyCase cases[] = {{"Enter", Key::Return, true},
                             {"keypad Enter", Key::KeypadEnter, true},
                             {"Space", Key::Space, true},
                             {"Escape", Key::Escape, false},
                             {"A", Key::LetterA, false}};
    for (const auto& c : cases) {
        main->events.clear();
        main->Button1->SetFocus();
        Settle();
        ASSERT_TRUE(main->Button1->Focused());
        Press(c.key);
        EXPECT_EQ(main->events.size(), c.clicks ? 1u : 0u) << c.name;
        EXPECT_TRUE(main->Visible);
    }
}

TEST_F(FormsTest, EnterInTheEditOrTheMemoPressesNoButton) {
    main->events.clear();
    main->Edit1->SetFocus();
    Press(Key::Return);
    main->Memo1->SetFocus();
    Press(Key::End, Control);
    Type(U"аб");
    Press(Key::Return);
    Type(U"в");
    EXPECT_TRUE(main->events.empty());
    EXPECT_EQ(main->Memo1->Lines->GetText(), "Memo1\nаб\nв");
}

TEST_F(FormsTest, EscapeInADialogDoesNothing) {
    bool stillOpen = false;
    WhenModal([&] {
        Press(Key::Escape);
        dialog->Memo1->SetFocus();  // a platform's memo may take Escape to close its window
        Press(Key::Escape);
        dialog->Edit1->SetFocus();
        Press(Key::Escape);
        stillOpen = dialog->Visible && dialog->events == std::vector<std::string>{"show"};
        dialog->Close();
    });
    dialog->ShowModal();
    EXPECT_TRUE(stillOpen);
}

TEST_F(FormsTest, KeyPressSeesEveryTypedCharacterAndMayChangeOrCancelIt) {
    main->Edit1->SetFocus();
    Type(U"Аб1 ё🙂");
    Press(Key::Return);
    Press(Key::Escape);
    EXPECT_EQ(main->typed, U"Аб1 ё🙂\r\x1b");
    EXPECT_EQ(main->Edit1->Text(), "Аб1 ё🙂");

    main->Edit1->Text = "";
    main->cancelKeys = true;
    Type(U"нет");
    EXPECT_EQ(main->Edit1->Text(), "");

    main->cancelKeys = false;
    main->replaceWith = U'Я';
    Type(U"ab");
    EXPECT_EQ(main->Edit1->Text(), "ЯЯ");
    // A replacement beyond the Basic Multilingual Plane goes in whole.
    main->replaceWith = U'😀';
    Type(U"c");
    EXPECT_EQ(main->Edit1->Text(), "ЯЯ😀");
}

TEST_F(FormsTest, FocusIntoTheEditSelectsAllButNotByAMouseClick) {
    main->Edit1->Text = "весь текст";
    const std::size_t length = 10;
    struct Entry {
        const char* how;
        std::function<void()> enter;
        bool selectsAll;
    };
    const Entry entries[] = {
        {"SetFocus", [&] { main->Edit1->SetFocus(); }, true},
        {"Tab from the memo",
         [&] {
             main->Memo1->SetFocus();
             Settle();
             Press(Key::Tab);
         },
         true},
        {"Shift+Tab from the button",
         [&] {
             main->Button1->SetFocus();
             Settle();
             Press(Key::Tab, Shift);
         },
         true},
        {"a click", [&] { Click(*main->Edit1); }, false},
    };
    for (const auto& entry : entries) {
        main->Button1->SetFocus();
        Settle();
        entry.enter();
        Settle();
        ASSERT_TRUE(main->Edit1->Focused()) << entry.how;
        const auto [start, end] = SelectionOf(*main->Edit1);
        EXPECT_EQ(start == 0 && end == length, entry.selectsAll) << entry.how << ": " << start << ".." << end;
    }
    // Tab into the memo selects nothing; Ctrl+A selects all there too.
    main->Button1->SetFocus();
    Settle();
    Press(Key::Tab);
    ASSERT_TRUE(main->Memo1->Focused());
    EXPECT_EQ(SelectionOf(*main->Memo1).first, SelectionOf(*main->Memo1).second);
    Press(Key::LetterA, Control);
    EXPECT_EQ(SelectionOf(*main->Memo1), std::make_pair(std::size_t{0}, LengthOf(*main->Memo1)));
}

TEST_F(FormsTest, TabFollowsTheTabOrderBothWays) {
    main->Edit1->SetFocus();
    Settle();
    const TWinControl* forward[] = {main->Button1, main->Memo1, main->Edit1};
    for (const TWinControl* next : forward) {
        Press(Key::Tab);
        EXPECT_TRUE(next->Focused());
    }
    const TWinControl* backward[] = {main->Memo1, main->Button1, main->Edit1};
    for (const TWinControl* next : backward) {
        Press(Key::Tab, Shift);
        EXPECT_TRUE(next->Focused());
    }
}

// A window whose only control is a memo, as Help is: Tab has nowhere to
// move the focus and must not go into the text either.
TEST_F(FormsTest, TabAndShiftTabLeaveTheTextOfAMemoAloneInItsWindow) {
    TProbe alone;
    FormDescription<TProbe> description = ProbeDescription(bsDialog, false);
    std::erase_if(description.Components,
                  [](const auto& c) { return !std::holds_alternative<MemoDescription<TProbe>>(c); });
    ApplyFormDescription(alone, description);
    alone.Memo1->Lines->Clear();
    alone.Memo1->Lines->Add("Первая строка справки.");
    alone.Memo1->Lines->Add("Вторая.");
    const std::string text = alone.Memo1->Lines->GetText();
    std::vector<std::string> after;
    bool focused = false;
    WhenModal([&] {
        alone.Memo1->SetFocus();
        Settle();
        for (const unsigned modifiers : {unsigned{NoModifier}, unsigned{Shift}, unsigned{NoModifier}}) {
            Press(Key::Tab, modifiers);
            after.push_back(alone.Memo1->Lines->GetText());
        }
        focused = alone.Memo1->Focused();
        alone.Close();
    });
    alone.ShowModal();
    EXPECT_EQ(after, std::vector<std::string>(3, text));
    EXPECT_TRUE(focused) << "the focus stays on the memo";
}

TEST_F(FormsTest, TheEditHasNoLengthLimit) {
    const std::string longText(100000, 'x');
    main->Edit1->Text = longText;
    EXPECT_EQ(main->Edit1->Text(), longText);
    main->Edit1->SetFocus();
    Press(Key::End);
    Type(U"я");
    EXPECT_EQ(main->Edit1->Text(), longText + "я");
}

// What the memo holds before, typed by the person at its end, and what an
// appended line makes of it.
TEST_F(FormsTest, AppendingPutsTheLineOnALineOfItsOwnAtTheEnd) {
    struct AppendCase {
        std::u32string typed;  // U'\r' is Enter
        std::string after;
        std::size_t count;
    };
    const AppendCase cases[] = {
        {U"", "Строка\n", 1},
        {U"было\r", "было\nСтрока\n", 2},
        {U"было", "было\nСтрока", 2},
        {U"\r", "\nСтрока\n", 2},
    };
    TStrings& lines = *main->Memo1->Lines;
    EXPECT_EQ(lines.GetText(), "Memo1\n");
    EXPECT_EQ(lines.Count(), 1u);
    for (const auto& c : cases) {
        lines.Clear();
        EXPECT_EQ(lines.Count(), 0u);
        main->Memo1->SetFocus();
        Settle();
        for (char32_t ch : c.typed) {
            if (ch == U'\r')
                Press(Key::Return);
            else
                Type(std::u32string(1, ch));
        }
        lines.Add("Строка");
        EXPECT_EQ(lines.GetText(), c.after) << lines.GetText();
        EXPECT_EQ(lines.Count(), c.count) << c.after;
        EXPECT_EQ(SelectionOf(*main->Memo1), std::make_pair(LengthOf(*main->Memo1), LengthOf(*main->Memo1)))
            << "the caret ends after the inserted text";
    }
    lines.Clear();
    lines.Add("один");
    lines.Add("");
    lines.Add("два");
    EXPECT_EQ(lines.GetText(), "один\n\nдва\n");
    EXPECT_EQ(lines.Count(), 3u);
}

TEST_F(FormsTest, AppendedLinesComeIntoViewAndLongLinesWrap) {
    TStrings& lines = *main->Memo1->Lines;
    lines.Clear();
    for (int i = 0; i < 300; ++i) lines.Add("строка " + std::to_string(i));
    Settle();
    EXPECT_TRUE(LastLineInView(*main->Memo1)) << "the end is in view";
    EXPECT_TRUE(HasVerticalScrollBar(*main->Memo1));
    lines.Clear();
    lines.Add(std::string(5000, 'w'));  // one word, wider than the memo
    Settle();
    EXPECT_GT(RowsOf(*main->Memo1), 2) << "a long word breaks too";
    EXPECT_FALSE(ScrollsSideways(*main->Memo1));
    EXPECT_TRUE(LastLineInView(*main->Memo1));
    EXPECT_EQ(lines.Count(), 1u);
}

// The menu is worked from the keyboard the platform's way, and shows the
// letter after "&".
TEST_F(FormsTest, MenuItemsRunTheirHandlersFromTheKeyboard) {
    EXPECT_EQ(ShownCaption(*main->N1), "&Файл");
    EXPECT_EQ(ShownCaption(*main->N2), "&Пункт");
    main->events.clear();
    ChooseFromMenu(*main->N1, *main->N2);
    EXPECT_EQ(main->events, std::vector<std::string>{"menu"});
}

TEST_F(FormsTest, AFailureInAHandlerIsShownAndTheProgramGoesOn) {
    Application->Title = "Заголовок программы";
    main->throwOnClick = true;
    main->events.clear();
    main->Button1->SetFocus();
    const ErrorBox box = ReadErrorBoxAfter([] { Press(Key::Space); });
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.caption, "Заголовок программы");
    EXPECT_EQ(box.text, "Сбой в обработчике");
    EXPECT_TRUE(box.errorIcon);
    EXPECT_EQ(main->events, std::vector<std::string>{"click"});

    main->throwOnClick = false;
    Activate(*main);
    Click(*main->Button1);
    EXPECT_EQ(main->events, (std::vector<std::string>{"click", "click"}));
}

// The program is ending from then on, so the close is made in a process of
// its own, started afresh, whatever runs before or after it here.
TEST_F(FormsTest, ClosingTheMainFormEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CloseBox(*main);
            Settle();
            std::fprintf(stderr, "terminated: %s; close action: %s\n",
                         Application->Terminated() ? "yes" : "no",
                         main->closeAction == caFree ? "caFree" : "another");
            std::fflush(stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "terminated: yes; close action: caFree");
}

}  // namespace
}  // namespace tarabon::test
