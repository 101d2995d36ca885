// What a screen reader is told on Windows without the focus moving: the
// lines a memo announces through UI Automation's notification, and a
// dialog's text as it opens, through the platform's annotation service.
// (tests/forms/qt/AccessibleEventsTest.cpp is the Qt inside's.)
#include <gtest/gtest.h>

#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Driver.h"
#include "Forms.h"
#include "ProbeFixture.h"
#include "ProbeForm.h"
#include "win32/detail/TestAccess.h"

namespace tarabon::test {
namespace {

using namespace forms;
using detail::HandleOf;

class ScreenReaderTest : public ProbeFormsTest {};

// UI Automation's notification, as the stand-in for it sees it.
struct Raised {
    IRawElementProviderSimple* provider = nullptr;
    int kind = -1;
    int processing = -1;
    std::wstring text, activity;
};
std::vector<Raised> raised;
HRESULT WINAPI RaiseStandIn(IRawElementProviderSimple* provider, int kind, int processing, BSTR text,
                            BSTR activity) {
    raised.push_back({provider, kind, processing, text, activity});
    return S_OK;
}
BOOL WINAPI SomeoneListens() { return TRUE; }

// Windows 10 1709 and later have UiaRaiseNotificationEvent; Wine 8 and older
// Windows do not, and there an announcing memo appends all the same. With
// the function standing in, what a screen reader would be handed: the
// memo's own element and the handler's last line, once it has returned.
TEST_F(ScreenReaderTest, AnAnnouncingMemoRaisesAUiAutomationNotificationWhereThereIsOne) {
    detail::UiaNotifications& uia = detail::Notifications();
    std::printf("UiaRaiseNotificationEvent %s, UiaHostProviderFromHwnd %s\n",
                uia.raise ? "found" : "not found", uia.hostProvider ? "found" : "not found");
    main->Memo1->SetAnnouncesAppends(true);
    main->Button1->OnClick = [&](TObject*) {
        main->Memo1->Lines->Add("Человек: Привет");
        main->Memo1->Lines->Add("Тарабон: Очень приятно Вас видеть.");
    };
    main->Edit1->SetFocus();
    drive::Settle();
    drive::Click(*main->Button1);
    EXPECT_EQ(main->Memo1->Lines->GetText(), "Memo1\nЧеловек: Привет\nТарабон: Очень приятно Вас видеть.\n");

    const detail::UiaNotifications found = uia;
    raised.clear();
    uia.raise = &RaiseStandIn;
    uia.clientsListening = &SomeoneListens;
    drive::Click(*main->Button1);
    uia = found;
    if (!uia.hostProvider) GTEST_SKIP() << "no UiaHostProviderFromHwnd to take the memo's element from";
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_NE(raised[0].provider, nullptr);
    EXPECT_EQ(raised[0].kind, detail::kNotificationKindItemAdded);
    EXPECT_EQ(raised[0].processing, detail::kNotificationProcessingAll);
    EXPECT_EQ(raised[0].text, L"Тарабон: Очень приятно Вас видеть.");
    EXPECT_EQ(raised[0].activity, L"AppendedLine");
    EXPECT_FALSE(main->Memo1->Focused());
}

// As it opens, a dialog says it is one and is described by the text it
// shows, through the platform's annotation service, which Wine keeps or not.
TEST_F(ScreenReaderTest, ADialogIsDescribedByTheTextItShowsAsItOpens) {
    dialog->Memo1->Lines->Clear();
    dialog->Memo1->Lines->Add("Первая строка.");
    dialog->Memo1->Lines->Add("Вторая строка.");
    long role = 0;
    std::wstring description;
    HRESULT got = E_FAIL;
    drive::WhenModal([&] {
        IAccessible* accessible = nullptr;
        if (SUCCEEDED(AccessibleObjectFromWindow(HandleOf(*dialog), static_cast<DWORD>(OBJID_CLIENT),
                                                 IID_IAccessible, reinterpret_cast<void**>(&accessible)))) {
            VARIANT self;
            VariantInit(&self);
            self.vt = VT_I4;
            self.lVal = CHILDID_SELF;
            VARIANT value;
            VariantInit(&value);
            if (SUCCEEDED(accessible->get_accRole(self, &value)) && value.vt == VT_I4) role = value.lVal;
            BSTR text = nullptr;
            got = accessible->get_accDescription(self, &text);
            if (SUCCEEDED(got) && text) description = text;
            SysFreeString(text);
            accessible->Release();
        }
        dialog->Close();
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    std::printf("the dialog's role %ld, its description %s\n", role,
                description.empty() ? "not kept" : "kept");
    if (description.empty()) GTEST_SKIP() << "this system's annotation service keeps no description";
    EXPECT_EQ(role, ROLE_SYSTEM_DIALOG);
    EXPECT_EQ(description, L"Первая строка.\nВторая строка.\nНадпись");
}

}  // namespace
}  // namespace tarabon::test
