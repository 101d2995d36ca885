// The windows' layer on Windows, checked with real input (SendInput) in a
// live message loop: the same promises as on the other inside.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <oleacc.h>

#include "Forms.h"
#include "ProbeForm.h"
#include "detail/TestAccess.h"

namespace {
const char* const kIcon[] = {"2 2 2 1", ". c #000000", "# c None", ".#", "#."};
}
const forms::TIcon forms::MAINICON{kIcon};

namespace tarabon::test {
namespace {

using namespace forms;

using detail::HandleOf;

// Handles what is queued, then a little more, as a person's pause would.
void Settle(int milliseconds = 60) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    MSG message;
    do {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) return;
            detail::Step(message);
        }
        Sleep(5);
    } while (std::chrono::steady_clock::now() < end);
}

void Send(std::initializer_list<INPUT> inputs) {
    std::vector<INPUT> all(inputs);
    SendInput(static_cast<UINT>(all.size()), all.data(), sizeof(INPUT));
}

INPUT Key(WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

void Press(WORD vk, WORD modifier = 0) {
    if (modifier) Send({Key(modifier, false)});
    Send({Key(vk, false), Key(vk, true)});
    if (modifier) Send({Key(modifier, true)});
    Settle();
}

// Typed as a keyboard without those keys' layout types them: each UTF-16
// unit as a key of its own.
void Type(const std::u16string& text) {
    for (char16_t unit : text) {
        INPUT down{}, up{};
        down.type = up.type = INPUT_KEYBOARD;
        down.ki.wScan = up.ki.wScan = unit;
        down.ki.dwFlags = KEYEVENTF_UNICODE;
        up.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        Send({down, up});
    }
    Settle();
}

void ClickAt(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    INPUT down{}, up{};
    down.type = up.type = INPUT_MOUSE;
    down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    Send({down, up});
    Settle();
}

void Activate(const TForm& form) {
    SetForegroundWindow(HandleOf(form));
    SetActiveWindow(HandleOf(form));
    Settle();
}

// Runs `then` once the modal loop is running, from inside it.
std::function<void()> pending;
void CALLBACK RunPending(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    auto run = std::move(pending);
    pending = nullptr;
    Settle();
    if (run) run();
}
void WhenModal(std::function<void()> then) {
    pending = std::move(then);
    SetTimer(nullptr, 0, 100, RunPending);
}

std::pair<DWORD, DWORD> Selection(HWND edit) {
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

class FormsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "forms_tests";
        static char* argv[] = {name, nullptr};
        application = new TApplication(argc, argv);
        Application->Title = "Проба приложения";
    }
    static void TearDownTestSuite() {
        delete application;
        application = nullptr;
    }
    void SetUp() override {
        main = Make(bsSingle, true);
        Application->MainForm = main.get();
        dialog = Make(bsDialog, false);
        main->Show();
        Activate(*main);
    }
    void TearDown() override {
        dialog.reset();
        main.reset();
        Application->MainForm = nullptr;
        Settle(20);
    }

    static std::unique_ptr<TProbe> Make(TFormBorderStyle style, bool menu) {
        auto form = std::make_unique<TProbe>();
        ApplyFormDescription(*form, ProbeDescription(style, menu));
        return form;
    }

    static inline TApplication* application = nullptr;
    std::unique_ptr<TProbe> main, dialog;
};

TEST_F(FormsTest, TopLevelGeometryIsTheFrameOutsideAndTheClientInside) {
    RECT frame{}, client{};
    GetWindowRect(HandleOf(*main), &frame);
    GetClientRect(HandleOf(*main), &client);
    EXPECT_EQ(main->Left(), 120);
    EXPECT_EQ(main->Top(), 90);
    EXPECT_EQ(frame.left, 120);
    EXPECT_EQ(frame.top, 90);
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 200);  // below the menu bar
    EXPECT_EQ(main->ClientWidth(), 300);
    EXPECT_EQ(main->ClientHeight(), 200);
    EXPECT_EQ(main->Width(), frame.right - frame.left);
    EXPECT_GT(main->Height(), 200 + GetSystemMetrics(SM_CYMENU));
    // Fixed frames: no sizing border, no maximise box; the dialog's carries the close box only.
    const auto style = GetWindowLongPtrW(HandleOf(*main), GWL_STYLE);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    const auto dialogStyle = GetWindowLongPtrW(HandleOf(*dialog), GWL_STYLE);
    EXPECT_FALSE(dialogStyle & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    EXPECT_TRUE(dialogStyle & WS_SYSMENU);
    EXPECT_TRUE(GetWindowLongPtrW(HandleOf(*dialog), GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);

    main->Left = 200;
    main->Top = 150;
    GetWindowRect(HandleOf(*main), &frame);
    EXPECT_EQ(frame.left, 200);
    EXPECT_EQ(frame.top, 150);
    EXPECT_EQ(main->ClientWidth(), 300);
}

TEST_F(FormsTest, ControlsSitAtTheirDesignedPixelsInTheDesignFont) {
    EXPECT_EQ(main->Edit1->Left(), 0);
    EXPECT_EQ(main->Edit1->Top(), 170);
    EXPECT_EQ(main->Edit1->Width(), 200);
    EXPECT_EQ(main->Button1->Left(), 210);
    EXPECT_EQ(main->Memo1->Height(), 120);
    EXPECT_EQ(main->Bevel1->Height(), 1);
    EXPECT_EQ(main->Button1->Caption(), "Кнопка");
    EXPECT_EQ(main->Caption(), "Главная проба");
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(HandleOf(*main->Edit1), WM_GETFONT, 0, 0)), sizeof font,
               &font);
    EXPECT_EQ(font.lfHeight, -11);
    EXPECT_STREQ(font.lfFaceName, L"MS Sans Serif");
    // A label is as wide as its caption.
    EXPECT_GT(main->Label1->Width(), 10);
}

// The DPI this run is meant for (the Wine prefix's LogPixels), so that a
// run at 144 fails where the platform gave 96 after all.
UINT ExpectedDpi() {
    const char* dpi = std::getenv("TARABON_TEST_DPI");
    return dpi ? static_cast<UINT>(std::atoi(dpi)) : 96;
}

// Where and how large, in the platform's pixels.
struct Box {
    LONG left, top, width, height;
    bool operator==(const Box&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "{" << b.left << ", " << b.top << ", " << b.width << ", " << b.height << "}";
}

// What the platform shows: client size, controls' bounds and the font's height.
struct Shown {
    Box client{};
    std::vector<Box> controls;
    LONG fontHeight = 0;
    bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Shown& shown) {
    out << "client " << shown.client << ", controls";
    for (const Box& box : shown.controls) out << " " << box;
    return out << ", font " << shown.fontHeight;
}

Shown ShownOf(const TProbe& form) {
    Shown shown;
    RECT client{};
    GetClientRect(HandleOf(form), &client);
    shown.client = {0, 0, client.right, client.bottom};
    for (const TControl* control : std::initializer_list<const TControl*>{
             form.Edit1, form.Button1, form.Memo1, form.Label1, form.Bevel1}) {
        RECT r{};
        GetWindowRect(HandleOf(*control), &r);
        MapWindowPoints(nullptr, HandleOf(form), reinterpret_cast<POINT*>(&r), 2);
        shown.controls.push_back({r.left, r.top, r.right - r.left, r.bottom - r.top});
    }
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(HandleOf(*form.Edit1), WM_GETFONT, 0, 0)), sizeof font,
               &font);
    shown.fontHeight = font.lfHeight;
    return shown;
}

// The probe as designed, at `dpi`; the label as wide and high as its caption is there.
void ExpectDesignAt(const TProbe& form, const Shown& shown, UINT dpi) {
    const auto at = [dpi](LONG designed) { return MulDiv(designed, static_cast<int>(dpi), 96); };
    EXPECT_EQ(shown.client, (Box{0, 0, at(300), at(200)}));
    const std::vector<Box> designed{{0, 170, 200, 21}, {210, 170, 80, 20}, {0, 0, 300, 120}};
    for (std::size_t i = 0; i < designed.size(); ++i) {
        const Box& d = designed[i];
        EXPECT_EQ(shown.controls[i], (Box{at(d.left), at(d.top), at(d.width), at(d.height)}))
            << "control " << i;
    }
    // The label as wide as its caption in the font shown.
    EXPECT_EQ(shown.controls[3].left, 0);
    EXPECT_EQ(shown.controls[3].top, at(130));
    EXPECT_EQ(shown.controls[4], (Box{0, at(150), at(300), at(1)}));
    EXPECT_EQ(shown.fontHeight, at(-11));
    // The program's own measures stay the design's.
    EXPECT_EQ(form.ClientWidth(), 300);
    EXPECT_EQ(form.ClientHeight(), 200);
    EXPECT_EQ(form.Memo1->Height(), 120);
    EXPECT_EQ(form.Button1->Left(), 210);
    EXPECT_EQ(form.Edit1->Top(), 170);
}

TEST_F(FormsTest, BoundsClientSizeAndFontFollowTheDpi) {
    HWND window = HandleOf(*main);
    const UINT dpi = detail::PlatformDpi(window);
    ASSERT_EQ(dpi, ExpectedDpi());
    const Shown first = ShownOf(*main);
    ExpectDesignAt(*main, first, dpi);
    ExpectDesignAt(*dialog, ShownOf(*dialog), dpi);
    EXPECT_EQ(main->Left(), 120);
    RECT frame{};
    GetWindowRect(window, &frame);
    EXPECT_EQ(frame.left, MulDiv(120, static_cast<int>(dpi), 96));

    // Moved to a monitor of twice the DPI, and back, as the platform tells
    // it: the new DPI and the window's rectangle scaled to it.
    UINT before = dpi;
    for (const UINT now : {2 * dpi, dpi}) {
        GetWindowRect(window, &frame);
        const auto scale = [&](LONG length) {
            return MulDiv(length, static_cast<int>(now), static_cast<int>(before));
        };
        RECT suggested{frame.left, frame.top, frame.left + scale(frame.right - frame.left),
                       frame.top + scale(frame.bottom - frame.top)};
        before = now;
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(now, now), reinterpret_cast<LPARAM>(&suggested));
        // Under Wine the window manager answers each resize in its own time,
        // and a late answer can undo the next one: wait for the size asked for.
        const int width = MulDiv(300, static_cast<int>(now), 96),
                  height = MulDiv(200, static_cast<int>(now), 96);
        for (int i = 0; i < 40; ++i) {
            Settle(50);
            RECT client{};
            GetClientRect(window, &client);
            if (client.right == width && client.bottom == height) break;
        }
        SCOPED_TRACE("at " + std::to_string(now));
        ExpectDesignAt(*main, ShownOf(*main), now);
    }
    EXPECT_EQ(ShownOf(*main), first) << "nothing moved after the way there and back";
}

TEST_F(FormsTest, ModalShowingEndsWithCancelOnEveryClosePath) {
    struct ClosePath {
        const char* name;
        std::function<void(TProbe&)> close;
    };
    const ClosePath paths[] = {
        {"Close() from a button's handler",
         [](TProbe& form) {
             form.Button1->OnClick = [&form](TObject*) { form.Close(); };
             ClickAt(HandleOf(*form.Button1));
         }},
        {"the close box", [](TProbe& form) { SendMessageW(HandleOf(form), WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Alt+F4", [](TProbe&) { Press(VK_F4, VK_MENU); }},
        {"Enter on the focused button",
         [](TProbe& form) {
             form.Button1->OnClick = [&form](TObject*) { form.Close(); };
             form.Button1->SetFocus();
             Press(VK_RETURN);
         }},
    };
    for (const auto& path : paths) {
        dialog->events.clear();
        bool mainBlocked = false;
        WhenModal([&] {
            // The program's other windows take no input while the modal form is up.
            mainBlocked = !IsWindowEnabled(HandleOf(*main)) && GetActiveWindow() == HandleOf(*dialog);
            path.close(*dialog);
        });
        const TModalResult result = dialog->ShowModal();
        EXPECT_EQ(result, mrCancel) << path.name;
        EXPECT_EQ(dialog->events, (std::vector<std::string>{"show", "close"})) << path.name;
        EXPECT_EQ(dialog->closeAction, caHide) << path.name;
        EXPECT_FALSE(dialog->Visible) << path.name;
        EXPECT_FALSE(dialog->Modal()) << path.name;
        EXPECT_TRUE(mainBlocked) << path.name;
        EXPECT_TRUE(IsWindowEnabled(HandleOf(*main))) << path.name;
        Settle();
        EXPECT_EQ(GetActiveWindow(), HandleOf(*main)) << path.name << ": the main window is active again";
        Activate(*main);
    }
}

TEST_F(FormsTest, AModalResultEndsTheShowingAndCaNoneKeepsItOpen) {
    dialog->keepOpen = true;
    bool keptOpen = false;
    WhenModal([&] {
        dialog->ModalResult = mrOk;  // refused by the close handler
        WhenModal([&] {
            keptOpen = dialog->Visible && dialog->ModalResult() == mrNone;
            dialog->keepOpen = false;
            dialog->ModalResult = mrOk;
        });
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_TRUE(keptOpen);
    EXPECT_FALSE(dialog->Visible);
}

TEST_F(FormsTest, FocusSetWhileTheWindowIsInactiveIsWhereItReturns) {
    WhenModal([&] {
        main->Edit1->SetFocus();  // as a dialog's close handler does
        dialog->Close();
    });
    dialog->ShowModal();
    Settle();
    EXPECT_TRUE(main->Edit1->Focused());
}

TEST_F(FormsTest, EnterOrSpaceClicksTheFocusedButtonAndEscapePressesNothing) {
    struct KeyCase {
        WORD key;
        bool clicks;
    };
    const KeyCase cases[] = {{VK_RETURN, true}, {VK_SPACE, true}, {VK_ESCAPE, false}, {'A', false}};
    for (const auto& c : cases) {
        main->events.clear();
        main->Button1->SetFocus();
        Settle();
        ASSERT_TRUE(main->Button1->Focused());
        Press(c.key);
        EXPECT_EQ(main->events.size(), c.clicks ? 1u : 0u) << c.key;
        EXPECT_TRUE(main->Visible);
    }
    // No button is the default: it looks like every other.
    EXPECT_FALSE(GetWindowLongPtrW(HandleOf(*main->Button1), GWL_STYLE) & BS_DEFPUSHBUTTON);
}

TEST_F(FormsTest, EnterInTheEditOrTheMemoPressesNoButton) {
    main->events.clear();
    main->Edit1->SetFocus();
    Press(VK_RETURN);
    main->Memo1->SetFocus();
    Press(VK_END, VK_CONTROL);
    Type(u"аб");
    Press(VK_RETURN);
    Type(u"в");
    EXPECT_TRUE(main->events.empty());
    EXPECT_EQ(main->Memo1->Lines->GetText(), "Memo1\nаб\nв");
}

TEST_F(FormsTest, EscapeInADialogDoesNothing) {
    bool stillOpen = false;
    WhenModal([&] {
        Press(VK_ESCAPE);
        dialog->Memo1->SetFocus();  // the platform's memo would close its window
        Press(VK_ESCAPE);
        stillOpen = dialog->Visible && dialog->events == std::vector<std::string>{"show"};
        dialog->Close();
    });
    dialog->ShowModal();
    EXPECT_TRUE(stillOpen);
}

TEST_F(FormsTest, KeyPressSeesEveryTypedCharacterAndMayChangeOrCancelIt) {
    main->Edit1->SetFocus();
    Type(u"Аб1 ё🙂");
    Press(VK_RETURN);
    Press(VK_ESCAPE);
    EXPECT_EQ(main->typed, U"Аб1 ё🙂\r\x1b");
    EXPECT_EQ(main->Edit1->Text(), "Аб1 ё🙂");

    main->Edit1->Text = "";
    main->cancelKeys = true;
    Type(u"нет");
    EXPECT_EQ(main->Edit1->Text(), "");

    main->cancelKeys = false;
    main->replaceWith = U'Я';
    Type(u"ab");
    EXPECT_EQ(main->Edit1->Text(), "ЯЯ");
    main->replaceWith = U'😀';
    Type(u"c");
    EXPECT_EQ(main->Edit1->Text(), "ЯЯ😀");
}

TEST_F(FormsTest, FocusIntoTheEditSelectsAllButNotByAMouseClick) {
    main->Edit1->Text = "весь текст";
    const DWORD length = 10;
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
             Press(VK_TAB);
         },
         true},
        {"Shift+Tab from the button",
         [&] {
             main->Button1->SetFocus();
             Press(VK_TAB, VK_SHIFT);
         },
         true},
        {"a click", [&] { ClickAt(HandleOf(*main->Edit1)); }, false},
    };
    for (const auto& entry : entries) {
        main->Button1->SetFocus();
        Settle();
        SendMessageW(HandleOf(*main->Edit1), EM_SETSEL, 0, 0);
        entry.enter();
        Settle();
        ASSERT_TRUE(main->Edit1->Focused()) << entry.how;
        const auto [start, end] = Selection(HandleOf(*main->Edit1));
        EXPECT_EQ(start == 0 && end == length, entry.selectsAll) << entry.how << ": " << start << ".." << end;
    }
    // Ctrl+A selects all, in the memo too; Tab into the memo selects nothing.
    main->Button1->SetFocus();
    Press(VK_TAB);
    ASSERT_TRUE(main->Memo1->Focused());
    EXPECT_EQ(Selection(HandleOf(*main->Memo1)).first, Selection(HandleOf(*main->Memo1)).second);
    Press('A', VK_CONTROL);
    EXPECT_EQ(Selection(HandleOf(*main->Memo1)).second,
              static_cast<DWORD>(GetWindowTextLengthW(HandleOf(*main->Memo1))));
}

TEST_F(FormsTest, TabFollowsTheTabOrderBothWays) {
    main->Edit1->SetFocus();
    Settle();
    const TWinControl* forward[] = {main->Button1, main->Memo1, main->Edit1};
    for (const TWinControl* next : forward) {
        Press(VK_TAB);
        EXPECT_TRUE(next->Focused());
    }
    const TWinControl* backward[] = {main->Memo1, main->Button1, main->Edit1};
    for (const TWinControl* next : backward) {
        Press(VK_TAB, VK_SHIFT);
        EXPECT_TRUE(next->Focused());
    }
}

TEST_F(FormsTest, TheEditHasNoLengthLimit) {
    const std::string long_(100000, 'x');
    main->Edit1->Text = long_;
    main->Edit1->SetFocus();
    Press(VK_END);
    Type(u"ю");
    EXPECT_EQ(main->Edit1->Text(), long_ + "ю");
}

TEST_F(FormsTest, AppendingPutsTheLineOnALineOfItsOwnAtTheEnd) {
    TStrings& lines = *main->Memo1->Lines;
    EXPECT_EQ(lines.GetText(), "Memo1\n");
    EXPECT_EQ(lines.Count(), 1u);
    lines.Clear();
    EXPECT_EQ(lines.Count(), 0u);
    lines.Add("один");
    lines.Add("");
    lines.Add("два");
    EXPECT_EQ(lines.GetText(), "один\n\nдва\n");
    EXPECT_EQ(lines.Count(), 3u);
    // After text typed without a line break, the line still starts a line of its own.
    main->Memo1->SetFocus();
    Press(VK_END, VK_CONTROL);
    Type(u"три");
    lines.Add("четыре");
    EXPECT_EQ(lines.GetText(), "один\n\nдва\nтри\nчетыре");
    EXPECT_EQ(lines.Count(), 5u);
}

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
TEST_F(FormsTest, AnAnnouncingMemoRaisesAUiAutomationNotificationWhereThereIsOne) {
    detail::UiaNotifications& uia = detail::Notifications();
    std::printf("UiaRaiseNotificationEvent %s, UiaHostProviderFromHwnd %s\n",
                uia.raise ? "found" : "not found", uia.hostProvider ? "found" : "not found");
    main->Memo1->SetAnnouncesAppends(true);
    main->Button1->OnClick = [&](TObject*) {
        main->Memo1->Lines->Add("Человек: Привет");
        main->Memo1->Lines->Add("Тарабон: Очень приятно Вас видеть.");
    };
    main->Edit1->SetFocus();
    Settle();
    ClickAt(HandleOf(*main->Button1));
    EXPECT_EQ(main->Memo1->Lines->GetText(), "Memo1\nЧеловек: Привет\nТарабон: Очень приятно Вас видеть.\n");

    const detail::UiaNotifications found = uia;
    raised.clear();
    uia.raise = &RaiseStandIn;
    uia.clientsListening = &SomeoneListens;
    ClickAt(HandleOf(*main->Button1));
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
TEST_F(FormsTest, ADialogIsDescribedByTheTextItShowsAsItOpens) {
    dialog->Memo1->Lines->Clear();
    dialog->Memo1->Lines->Add("Первая строка.");
    dialog->Memo1->Lines->Add("Вторая строка.");
    long role = 0;
    std::wstring description;
    HRESULT got = E_FAIL;
    WhenModal([&] {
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

TEST_F(FormsTest, AppendedLinesComeIntoViewAndLongLinesWrap) {
    TStrings& lines = *main->Memo1->Lines;
    for (int i = 0; i < 50; ++i) lines.Add("строка " + std::to_string(i));
    Settle();
    HWND memo = HandleOf(*main->Memo1);
    const auto first = SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0);
    EXPECT_GT(first, 30) << "the last line is in view";
    // The scroll bar follows: its thumb where the view is, at the end.
    SCROLLINFO bar{sizeof bar, SIF_ALL};
    ASSERT_TRUE(GetScrollInfo(memo, SB_VERT, &bar));
    EXPECT_EQ(bar.nPos, first);
    EXPECT_EQ(bar.nMax, SendMessageW(memo, EM_GETLINECOUNT, 0, 0) - 1);
    EXPECT_EQ(bar.nPos + static_cast<int>(bar.nPage), bar.nMax + 1) << "the thumb at the bottom";
    lines.Clear();
    lines.Add(std::string(2000, 'w'));
    EXPECT_GT(SendMessageW(memo, EM_GETLINECOUNT, 0, 0), 2) << "a long word breaks too";
    EXPECT_EQ(lines.Count(), 1u);
}

TEST_F(FormsTest, MenuItemsRunTheirHandlersAndShowTheirMnemonic) {
    wchar_t caption[64]{};
    GetMenuStringW(GetMenu(HandleOf(*main)), 0, caption, 64, MF_BYPOSITION);
    EXPECT_STREQ(caption, L"&Файл");
    EXPECT_EQ(main->N2->Caption(), "&Пункт");
    main->events.clear();
    // F10 takes the menu bar, Down opens the first menu, Enter picks its
    // first item: typed ahead, since the menu runs a loop of its own.
    Send({Key(VK_F10, false), Key(VK_F10, true), Key(VK_DOWN, false), Key(VK_DOWN, true),
          Key(VK_RETURN, false), Key(VK_RETURN, true)});
    Settle(300);
    EXPECT_EQ(main->events, std::vector<std::string>{"menu"});
}

// What the error box showed, read by a timer while its own loop runs.
std::wstring errorCaption, errorText;
bool errorIcon;

BOOL CALLBACK FindErrorBox(HWND window, LPARAM found) {
    wchar_t type[16]{};
    GetClassNameW(window, type, 16);
    if (std::wstring(type) == L"#32770" && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK ReadErrorBoxPart(HWND child, LPARAM) {
    const std::wstring words = detail::WindowText(child);
    if (words.find(L"Сбой") != std::wstring::npos) errorText = words;
    // The platform's error icon, which the box shows in a picture control.
    const auto shown = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
    if (shown && shown == LoadIconW(nullptr, IDI_ERROR)) errorIcon = true;
    return TRUE;
}

void CALLBACK ReadErrorBox(HWND, UINT, UINT_PTR id, DWORD) {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindErrorBox, reinterpret_cast<LPARAM>(&box));
    if (!box) return;
    KillTimer(nullptr, id);
    errorCaption = detail::WindowText(box);
    EnumChildWindows(box, ReadErrorBoxPart, 0);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

TEST_F(FormsTest, AFailureInAHandlerIsShownAndTheProgramGoesOn) {
    main->throwOnClick = true;
    errorCaption.clear();
    errorText.clear();
    errorIcon = false;
    // The error box runs its own loop; a timer reads it and closes it.
    SetTimer(nullptr, 0, 300, ReadErrorBox);
    main->Button1->SetFocus();
    Press(VK_SPACE);
    Settle(500);
    EXPECT_EQ(errorCaption, L"Проба приложения");
    EXPECT_EQ(errorText, L"Сбой в обработчике");
    EXPECT_TRUE(errorIcon);
    EXPECT_EQ(main->events, (std::vector<std::string>{"show", "click"}));
    main->throwOnClick = false;
    Press(VK_SPACE);
    EXPECT_EQ(main->events.back(), "click");
}

TEST_F(FormsTest, ClosingTheMainFormEndsTheProgram) {
    SendMessageW(HandleOf(*main), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(main->closeAction, caFree);
}

}  // namespace
}  // namespace tarabon::test
