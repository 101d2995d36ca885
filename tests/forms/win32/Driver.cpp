// The layer's promises on the Win32 inside: input through SendInput, as the
// platform delivers a person's, in a live message loop; reading back
// through the windows' own messages and styles.
#include "Driver.h"

#include <windows.h>

#include <chrono>
#include <string_view>
#include <vector>

#include "win32/detail/MenuNative.h"
#include "win32/detail/TestAccess.h"

namespace tarabon::test::drive {

namespace {

using forms::detail::HandleOf;

// Handles what is queued, then a little more, as a person's pause would.
void SettleFor(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    MSG message;
    do {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) return;
            forms::detail::Step(message);
        }
        Sleep(5);
    } while (std::chrono::steady_clock::now() < end);
}

void Send(std::vector<INPUT> inputs) {
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

INPUT KeyInput(WORD vk, bool up, bool extended = false) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0u) | (extended ? KEYEVENTF_EXTENDEDKEY : 0u);
    return input;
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
    SettleFor(60);
}

// The popup or bar position of a menu entry, and of an item in its popup.
int PositionIn(HMENU menu, const forms::detail::MenuItemNative& item) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (item.submenu ? GetSubMenu(menu, i) == item.submenu : GetMenuItemID(menu, i) == item.id) return i;
    }
    return -1;
}

HFONT FontOf(HWND window) { return reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)); }

LONG_PTR StyleOf(HWND window) { return GetWindowLongPtrW(window, GWL_STYLE); }

}  // namespace

void Settle() { SettleFor(60); }

bool Eventually(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        SettleFor(20);
    }
    return true;
}

void Activate(const forms::TForm& form) {
    SetForegroundWindow(HandleOf(form));
    SetActiveWindow(HandleOf(form));
    Settle();
}

void Press(Key key, unsigned modifiers) {
    WORD vk = 0;
    bool extended = false;
    switch (key) {
        case Key::Return:
            vk = VK_RETURN;
            break;
        case Key::KeypadEnter:
            vk = VK_RETURN;
            extended = true;
            break;
        case Key::Space:
            vk = VK_SPACE;
            break;
        case Key::Escape:
            vk = VK_ESCAPE;
            break;
        case Key::Tab:
            vk = VK_TAB;
            break;
        case Key::End:
            vk = VK_END;
            extended = true;
            break;
        case Key::LetterA:
            vk = 'A';
            break;
        case Key::F4:
            vk = VK_F4;
            break;
    }
    std::vector<INPUT> inputs;
    const WORD held[] = {VK_SHIFT, VK_CONTROL, VK_MENU};
    for (unsigned i = 0; i < 3; ++i)
        if (modifiers & (1u << i)) inputs.push_back(KeyInput(held[i], false));
    inputs.push_back(KeyInput(vk, false, extended));
    inputs.push_back(KeyInput(vk, true, extended));
    for (unsigned i = 3; i-- > 0;)
        if (modifiers & (1u << i)) inputs.push_back(KeyInput(held[i], true));
    Send(inputs);
    Settle();
}

// Typed as a keyboard without those keys' layout types them: each UTF-16
// unit as a key of its own.
void Type(const std::u32string& text) {
    std::u16string units;
    for (char32_t ch : text) {
        if (ch < 0x10000) {
            units.push_back(static_cast<char16_t>(ch));
        } else {
            units.push_back(static_cast<char16_t>(0xD800 + ((ch - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((ch - 0x10000) & 0x3FF)));
        }
    }
    for (char16_t unit : units) {
        INPUT down{}, up{};
        down.type = up.type = INPUT_KEYBOARD;
        down.ki.wScan = up.ki.wScan = unit;
        down.ki.dwFlags = KEYEVENTF_UNICODE;
        up.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        Send({down, up});
    }
    Settle();
}

void Click(const forms::TControl& control) { ClickAt(HandleOf(control)); }

void CloseBox(const forms::TForm& form) {
    SendMessageW(HandleOf(form), WM_SYSCOMMAND, SC_CLOSE, 0);
    Settle();
}

// F10 takes the menu bar; Right moves to the entry, Down opens its menu and
// moves to the item, Enter picks it. Typed ahead, since the menu runs a loop
// of its own.
void ChooseFromMenu(const forms::TMenuItem& entry, const forms::TMenuItem& item) {
    const auto& entryNative = entry.Native();
    const int entryAt = PositionIn(entryNative.parent, entryNative);
    const int itemAt = PositionIn(entryNative.submenu, item.Native());
    std::vector<INPUT> keys;
    auto tap = [&keys](WORD vk) {
        keys.push_back(KeyInput(vk, false));
        keys.push_back(KeyInput(vk, true));
    };
    tap(VK_F10);
    for (int i = 0; i < entryAt; ++i) tap(VK_RIGHT);
    tap(VK_DOWN);
    for (int i = 0; i < itemAt; ++i) tap(VK_DOWN);
    tap(VK_RETURN);
    Send(keys);
    SettleFor(300);
}

// Every function the platform calls back is a CALLBACK one, not a lambda:
// on 32-bit Windows the calling conventions differ.
namespace {
std::function<void()> pending;

void CALLBACK RunPending(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    auto run = std::move(pending);
    pending = nullptr;
    Settle();
    if (run) run();
}
}  // namespace

void WhenModal(std::function<void()> inside) {
    pending = std::move(inside);
    SetTimer(nullptr, 0, 100, RunPending);
}

namespace {
ErrorBox* reading = nullptr;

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
    const std::string words = forms::detail::Narrow(forms::detail::WindowText(child));
    if (words.find("Сбой") != std::string::npos) reading->text = words;
    // The platform's error icon, which the box shows in a picture control.
    const auto shown = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
    if (shown && shown == LoadIconW(nullptr, IDI_ERROR)) reading->errorIcon = true;
    return TRUE;
}

void CALLBACK ReadErrorBox(HWND, UINT, UINT_PTR id, DWORD) {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindErrorBox, reinterpret_cast<LPARAM>(&box));
    if (!box || !reading) return;
    KillTimer(nullptr, id);
    reading->seen = true;
    reading->caption = forms::detail::Narrow(forms::detail::WindowText(box));
    EnumChildWindows(box, ReadErrorBoxPart, 0);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}
}  // namespace

ErrorBox ReadErrorBoxAfter(const std::function<void()>& trigger) {
    ErrorBox read;
    reading = &read;
    // The error box runs its own loop; a timer reads it and closes it.
    SetTimer(nullptr, 0, 300, ReadErrorBox);
    trigger();
    SettleFor(500);
    reading = nullptr;
    return read;
}

bool IsActive(const forms::TForm& form) { return GetActiveWindow() == HandleOf(form); }

bool WindowManagerDecidesActivation() { return false; }

Rect FrameOf(const forms::TForm& form) {
    RECT r{};
    GetWindowRect(HandleOf(form), &r);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

Rect ClientOf(const forms::TForm& form) {
    RECT r{};
    GetClientRect(HandleOf(form), &r);
    POINT at{0, 0};
    ClientToScreen(HandleOf(form), &at);
    return {at.x, at.y, r.right, r.bottom};
}

int MenuBarHeightOf(const forms::TForm& form) {
    MENUBARINFO bar{};
    bar.cbSize = sizeof bar;
    if (GetMenuBarInfo(HandleOf(form), static_cast<LONG>(OBJID_MENU), 0, &bar))
        return bar.rcBar.bottom - bar.rcBar.top;
    return GetMenu(HandleOf(form)) ? GetSystemMetrics(SM_CYMENU) : 0;
}

Margins CountedFrameOf(const forms::TForm& form) {
    const Rect frame = FrameOf(form), client = ClientOf(form);
    const int top = client.top - frame.top - MenuBarHeightOf(form);
    return {client.left - frame.left, top, frame.left + frame.width - client.left - client.width,
            frame.top + frame.height - client.top - client.height};
}

Rect BoundsOf(const forms::TControl& control) {
    HWND window = HandleOf(control);
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

Frame FrameKindOf(const forms::TForm& form) {
    const LONG_PTR style = StyleOf(HandleOf(form));
    const LONG_PTR extended = GetWindowLongPtrW(HandleOf(form), GWL_EXSTYLE);
    return {.dialog = (extended & WS_EX_DLGMODALFRAME) != 0,
            .resizable = (style & WS_THICKFRAME) != 0,
            .minimiseBox = (style & WS_MINIMIZEBOX) != 0,
            .maximiseBox = (style & WS_MAXIMIZEBOX) != 0,
            .closeBox = (style & WS_SYSMENU) != 0};
}

Face FaceOf(const forms::TControl& control) {
    LOGFONTW font{};
    GetObjectW(FontOf(HandleOf(control)), sizeof font, &font);
    return {forms::detail::Narrow(font.lfFaceName), static_cast<int>(-font.lfHeight)};
}

std::string ShownFaceFor(const std::string& family) {
    // What the platform itself makes of the name.
    LOGFONTW asked{};
    asked.lfHeight = -11;
    asked.lfCharSet = RUSSIAN_CHARSET;
    const std::wstring name = forms::detail::Widen(family);
    name.copy(asked.lfFaceName, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&asked);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    wchar_t given[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, given);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const bool wine = ntdll && GetProcAddress(ntdll, "wine_get_version");
    return wine && std::wstring_view(given) == L"Liberation Sans" ? "DejaVu Sans Condensed" : family;
}

int TextWidthIn(const forms::TControl& control, const std::string& text) {
    HWND window = HandleOf(control);
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, FontOf(window));
    const std::wstring wide = forms::detail::Widen(text);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return size.cx;
}

std::pair<std::size_t, std::size_t> SelectionOf(const forms::TWinControl& control) {
    DWORD start = 0, end = 0;
    SendMessageW(HandleOf(control), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

std::size_t LengthOf(const forms::TWinControl& control) {
    return static_cast<std::size_t>(GetWindowTextLengthW(HandleOf(control)));
}

bool LastLineInView(const forms::TMemo& memo) {
    HWND window = HandleOf(memo);
    const auto count = SendMessageW(window, EM_GETLINECOUNT, 0, 0);
    const auto first = SendMessageW(window, EM_GETFIRSTVISIBLELINE, 0, 0);
    RECT area{};
    SendMessageW(window, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, FontOf(window));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    const LONG rows = (area.bottom - area.top) / (metrics.tmHeight > 0 ? metrics.tmHeight : 1);
    return first <= count - 1 && count - 1 < first + rows;
}

int RowsOf(const forms::TMemo& memo) {
    return static_cast<int>(SendMessageW(HandleOf(memo), EM_GETLINECOUNT, 0, 0));
}

bool ScrollsSideways(const forms::TMemo& memo) {
    return (StyleOf(HandleOf(memo)) & (WS_HSCROLL | ES_AUTOHSCROLL)) != 0;
}

bool HasVerticalScrollBar(const forms::TMemo& memo) { return (StyleOf(HandleOf(memo)) & WS_VSCROLL) != 0; }

std::string ShownCaption(const forms::TMenuItem& item) {
    const auto& native = item.Native();
    wchar_t caption[64]{};
    const HMENU menu = native.parent;
    GetMenuStringW(menu, static_cast<UINT>(PositionIn(menu, native)), caption, 64, MF_BYPOSITION);
    return forms::detail::Narrow(caption);
}

}  // namespace tarabon::test::drive
