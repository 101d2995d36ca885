// What a screen reader is told without the focus moving: the lines a memo
// announces, and a dialog's text as it opens. Offscreen, the bus is caught
// before it (AccessibleEvents.h); Orca itself hears them in
// tests/desktop/a11y/orca.py.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <memory>

#include "AccessibleEvents.h"
#include "Forms.h"
#include "ProbeForm.h"
#include "QtTestSupport.h"

namespace tarabon::test {
namespace {

using namespace forms;

class ScreenReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        main = Make(bsSingle, true);
        Application->MainForm = main.get();
        main->Show();
        Activate(*main);
        main->Edit1->SetFocus();
        Settle();
    }
    void TearDown() override {
        main.reset();
        Application->MainForm = nullptr;
        Settle();
    }

    static std::unique_ptr<TProbe> Make(TFormBorderStyle style, bool menu, bool announce = false) {
        auto form = std::make_unique<TProbe>();
        FormDescription<TProbe> description = ProbeDescription(style, menu);
        for (auto& component : description.Components)
            if (auto* memo = std::get_if<MemoDescription<TProbe>>(&component))
                memo->AnnounceAppends = announce;
        ApplyFormDescription(*form, description);
        return form;
    }

    // The button's click appends these lines to the memo, as a say does.
    void AppendOnClick(std::vector<std::string> lines) {
        main->Button1->OnClick = [this, lines](TObject*) {
            for (const auto& line : lines) main->Memo1->Lines->Add(line);
            heardInside = heard->Texts();
        };
    }

    QAccessibleInterface* Interface(const TControl& control) const {
        return QAccessible::queryAccessibleInterface(WidgetOf(control));
    }

    std::unique_ptr<TProbe> main;
    std::unique_ptr<NotificationsHeard> heard = std::make_unique<NotificationsHeard>();
    QStringList heardInside;
};

TEST_F(ScreenReaderTest, EachHandlersLastAppendedLineIsAnnouncedOnceAfterItReturns) {
    main->Memo1->SetAnnouncesAppends(true);
    AppendOnClick({"Человек: Привет", "Тарабон: Очень приятно Вас видеть."});
    main->Edit1->SetFocus();
    Settle();
    // Clicked from the keyboard: the focus was in the edit and goes to the
    // button, never to the memo.
    Click(*main->Button1);
    EXPECT_TRUE(heardInside.isEmpty()) << "announced before the handler returned";
    EXPECT_EQ(heard->Texts(), QStringList{"Тарабон: Очень приятно Вас видеть."});
    EXPECT_FALSE(main->Memo1->Focused());

    AppendOnClick({"Тарабон: ещё"});
    Click(*main->Button1);
    EXPECT_EQ(heard->Texts(), (QStringList{"Тарабон: Очень приятно Вас видеть.", "Тарабон: ещё"}));

    // Outside any handler there is nothing to wait for.
    main->Memo1->Lines->Add("сразу");
    EXPECT_EQ(heard->Texts().back(), "сразу");
    EXPECT_EQ(main->Memo1->Lines->GetText(),
              "Memo1\nЧеловек: Привет\nТарабон: Очень приятно Вас видеть.\nТарабон: ещё\nсразу\n");
}

TEST_F(ScreenReaderTest, OnlyAMemoThatAnnouncesSaysAnythingAndNeverItsStoredLines) {
    AppendOnClick({"молча"});
    Click(*main->Button1);
    EXPECT_TRUE(heard->Texts().isEmpty());

    auto announcing = Make(bsSingle, false, true);
    EXPECT_TRUE(announcing->Memo1->AnnouncesAppends());
    EXPECT_EQ(announcing->Memo1->Lines->GetText(), "Memo1\n");
    EXPECT_TRUE(heard->Texts().isEmpty()) << heard->Texts().join('|').toStdString();
}

TEST_F(ScreenReaderTest, TheNoticeIsAStatusBarsNotificationThatNeverTakesTheFocus) {
    QAccessibleInterface* window = Interface(*main);
    const int before = window->childCount();
    for (int i = 0; i < before; ++i) EXPECT_NE(window->child(i)->role(), QAccessible::StatusBar);

    main->Memo1->SetAnnouncesAppends(true);
    main->Memo1->Lines->Add("Тарабон: На здоровье!");
    ASSERT_EQ(window->childCount(), before + 1);
    QAccessibleInterface* bar = window->child(before);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->role(), QAccessible::StatusBar);
    EXPECT_EQ(window->indexOfChild(bar), before);
    EXPECT_EQ(bar->parent()->object(), window->object());
    ASSERT_EQ(bar->childCount(), 1);
    QAccessibleInterface* notice = bar->child(0);
    EXPECT_EQ(notice->role(), QAccessible::Notification);
    EXPECT_EQ(notice->text(QAccessible::Name), "Тарабон: На здоровье!");
    EXPECT_EQ(notice->parent()->object(), bar->object());
    EXPECT_EQ(bar->indexOfChild(notice), 0);
    EXPECT_FALSE(notice->state().invisible);
    EXPECT_FALSE(notice->state().focusable);
    EXPECT_TRUE(main->Edit1->Focused());
    // Nothing on the screen: no widget behind it, and the window's own
    // widgets are as many as before.
    EXPECT_TRUE(notice->rect().isEmpty());
    EXPECT_FALSE(notice->object()->isWidgetType());
}

TEST_F(ScreenReaderTest, ADialogIsDescribedByTheTextItShowsTopToBottom) {
    auto dialog = Make(bsDialog, false);
    dialog->Memo1->Lines->Clear();
    dialog->Memo1->Lines->Add("Первая строка.");
    dialog->Memo1->Lines->Add("");
    dialog->Memo1->Lines->Add("Третья строка.");
    dialog->Label1->Caption = "Надпись под текстом";
    EXPECT_EQ(Interface(*dialog)->role(), QAccessible::Dialog);
    // Asked as the dialog opens, so it is what the dialog shows then.
    EXPECT_EQ(Interface(*dialog)->text(QAccessible::Description).toStdString(),
              "Первая строка.\n\nТретья строка.\nНадпись под текстом");
    // The edit and the button name themselves; a main window is no dialog.
    EXPECT_EQ(Interface(*main)->text(QAccessible::Description).toStdString(), "");
}

}  // namespace
}  // namespace tarabon::test
