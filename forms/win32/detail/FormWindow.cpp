#include <algorithm>
#include <exception>
#include <string_view>

#include "Application.h"
#include "detail/XpmImage.h"
#include "win32/detail/FormWindow.h"
#include "win32/detail/MenuNative.h"
#include "win32/detail/WindowIcon.h"

namespace forms::detail {

namespace {
ATOM FormClass() {
    static const ATOM atom = [] {
        // Named after the program, so that other programs can tell its
        // windows by their class.
        const std::string program = Application ? Application->Identity().Name : std::string();
        static const std::wstring name = Widen(program) + L"Form";
        WNDCLASSEXW type{};
        type.cbSize = sizeof type;
        type.lpfnWndProc = FormWindow::Procedure;
        type.hInstance = GetModuleHandleW(nullptr);
        type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        type.lpszClassName = name.c_str();
        return RegisterClassExW(&type);
    }();
    return atom;
}

bool IsFormWindow(HWND window) { return window && GetClassLongPtrW(window, GCW_ATOM) == FormClass(); }

FormWindow* FormOf(HWND window) {
    return IsFormWindow(window) ? static_cast<FormWindow*>(NativeControl::Of(window)) : nullptr;
}

HWND MainHandle() {
    return Application && Application->MainForm ? Application->MainForm->Native().Handle() : nullptr;
}

}  // namespace

FormWindow::FormWindow()
    : NativeControl(CreateWindowExW(0, MAKEINTATOM(FormClass()), L"", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                                    CW_USEDEFAULT, CW_USEDEFAULT, 100, 100, MainHandle(), nullptr,
                                    GetModuleHandleW(nullptr), nullptr)),
      dpi_(PlatformDpi(handle_)) {
    SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<NativeControl*>(this)));
}

UINT FormWindow::DpiOf(HWND window) {
    if (const FormWindow* form = FormOf(window ? GetAncestor(window, GA_ROOT) : nullptr)) return form->dpi_;
    return PlatformDpi(window);
}

FormWindow::~FormWindow() {
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
    handle_ = nullptr;
    if (font_) DeleteObject(font_);
    if (bigIcon_) DestroyIcon(bigIcon_);
    if (smallIcon_) DestroyIcon(smallIcon_);
}

namespace {

// Calls of later Windows versions, found at run time so the program still
// starts on Vista and 7.
template <class Function>
Function Later(const char* name) {
    static const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                  : nullptr;
}

using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiCall = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

}  // namespace

UINT PlatformDpi(HWND window) {
    static const auto forWindow = Later<GetDpiForWindowCall>("GetDpiForWindow");
    if (forWindow && window) {
        if (const UINT dpi = forWindow(window)) return dpi;
    }
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

void AdjustForFrame(RECT& client, HWND window, UINT dpi) {
    static const auto forDpi = Later<AdjustWindowRectExForDpiCall>("AdjustWindowRectExForDpi");
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const auto extended = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    const BOOL menu = GetMenu(window) ? TRUE : FALSE;
    if (!forDpi || !forDpi(&client, style, menu, extended, dpi))
        AdjustWindowRectEx(&client, style, menu, extended);
}

std::unique_ptr<NativeControl> MakeFormWindow() { return std::make_unique<FormWindow>(); }

FormWindow& WindowOf(const NativeControl& native) {
    return static_cast<FormWindow&>(const_cast<NativeControl&>(native));
}

std::string FormWindow::Caption() const { return Narrow(WindowText(handle_)); }
void FormWindow::SetCaption(const std::string& caption) { SetWindowTextW(handle_, Widen(caption).c_str()); }

int FormWindow::ClientWidth() const {
    RECT client{};
    GetClientRect(handle_, &client);
    return ToDesign(client.right, dpi_);
}

int FormWindow::ClientHeight() const {
    RECT client{};
    GetClientRect(handle_, &client);
    return ToDesign(client.bottom, dpi_);
}

void FormWindow::SetClientSize(int width, int height) {
    RECT outer{0, 0, ToDevice(width, dpi_), ToDevice(height, dpi_)};
    // The frame is drawn at the DPI the platform shows the window at.
    AdjustForFrame(outer, handle_, PlatformDpi(handle_));
    SetWindowPos(handle_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::SetBorder(TFormBorderStyle style, TBorderIcons icons) {
    const int width = ClientWidth(), height = ClientHeight();
    DWORD frame = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    DWORD extended = 0;
    if (style == bsDialog) {
        // A fixed dialog frame carries the close box only, and no icon.
        frame |= WS_POPUP;
        extended = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
    } else {
        // A single frame is fixed: no maximise, whatever the flags say.
        if (!(icons & biSystemMenu)) frame &= ~static_cast<DWORD>(WS_SYSMENU);
        if (icons & biMinimize) frame |= WS_MINIMIZEBOX;
        // The help button shows only where there is no minimise button.
        if ((icons & biHelp) && !(icons & biMinimize)) extended |= WS_EX_CONTEXTHELP;
    }
    SetWindowLongPtrW(handle_, GWL_STYLE, static_cast<LONG_PTR>(frame));
    SetWindowLongPtrW(handle_, GWL_EXSTYLE, static_cast<LONG_PTR>(extended));
    SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    SetClientSize(width, height);
}

void FormWindow::SetFont(const TFontDescription& font) {
    fontName_ = Widen(font.Name ? font.Name : "");
    fontHeight_ = font.Height;
    MakeFont();
}

namespace {

HFONT MakeFace(LOGFONTW face, std::wstring_view name) {
    const std::size_t length = std::min<std::size_t>(name.size(), LF_FACESIZE - 1);
    std::copy_n(name.data(), length, face.lfFaceName);
    face.lfFaceName[length] = L'\0';
    return CreateFontIndirectW(&face);
}

// The face the platform made of a font, and the width of a line of Russian
// text in it (the platform gives any face asked for, or its own stand-in).
struct MadeFace {
    std::wstring name;
    LONG width = 0;
};

MadeFace Measure(HFONT font) {
    MadeFace made;
    HDC context = CreateCompatibleDC(nullptr);
    if (!context) return made;
    const HGDIOBJ previous = SelectObject(context, font);
    wchar_t name[LF_FACESIZE] = {};
    if (GetTextFaceW(context, LF_FACESIZE, name) > 0) made.name = name;
    static constexpr std::wstring_view kSample = L"Программа-собеседник отвечает на вопросы. Как дела?";
    SIZE extent{};
    if (GetTextExtentPoint32W(context, kSample.data(), static_cast<int>(kSample.size()), &extent))
        made.width = extent.cx;
    SelectObject(context, previous);
    DeleteDC(context);
    return made;
}

bool UnderWine() {
    static const bool wine = [] {
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        return ntdll && GetProcAddress(ntdll, "wine_get_version");
    }();
    return wine;
}

// Wine takes Liberation Sans for the design's face and every usual name
// (MS Sans Serif, Tahoma, Arial, MS Shell Dlg), and its text shaping in
// that face reads past its glyph buffer on Cyrillic text: the edit control
// crashes the 64-bit program on д, е, ж or з and draws "е" raised after "д"
// in the 32-bit one. These faces it shapes soundly; the one whose width is
// closest to the face Wine gave keeps each window's text as laid out
// (DejaVu Sans Condensed, where Debian's fonts-dejavu-extra is there).
// On Windows the design's face is there and nothing is changed.
HFONT AvoidFailingFace(HFONT font, const LOGFONTW& face) {
    static constexpr std::wstring_view kFailing = L"Liberation Sans";
    static constexpr std::wstring_view kStandIns[] = {L"DejaVu Sans Condensed", L"DejaVu Sans"};
    if (!font || !UnderWine()) return font;
    const MadeFace given = Measure(font);
    if (given.name != kFailing) return font;
    HFONT best = nullptr;
    LONG bestDistance = 0;
    for (const std::wstring_view name : kStandIns) {
        HFONT candidate = MakeFace(face, name);
        if (!candidate) continue;
        const MadeFace made = Measure(candidate);
        const LONG distance = made.width > given.width ? made.width - given.width : given.width - made.width;
        if (made.name == name && (!best || distance < bestDistance)) {
            if (best) DeleteObject(best);
            best = candidate;
            bestDistance = distance;
        } else {
            DeleteObject(candidate);
        }
    }
    if (!best) return font;  // no stand-in at hand: the face the platform gave
    DeleteObject(font);
    return best;
}

}  // namespace

void FormWindow::MakeFont() {
    LOGFONTW face{};
    face.lfHeight = ToDevice(fontHeight_, dpi_);
    face.lfWeight = FW_NORMAL;
    // The program speaks Russian: the face's Cyrillic form, where faces come
    // one for each script.
    face.lfCharSet = RUSSIAN_CHARSET;
    face.lfQuality = DEFAULT_QUALITY;
    if (font_) DeleteObject(font_);
    font_ = AvoidFailingFace(MakeFace(face, fontName_), face);
}

void FormWindow::Rescale(UINT dpi, const RECT* suggested) {
    const UINT old = dpi_;
    if (dpi == old || dpi == 0) return;
    const int width = ClientWidth(), height = ClientHeight();
    const auto scaled = [&](LONG device) { return ToDevice(ToDesign(device, old), dpi); };
    dpi_ = dpi;
    HFONT previous = font_;
    font_ = nullptr;
    MakeFont();
    for (HWND child = GetWindow(handle_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT bounds{};
        GetWindowRect(child, &bounds);
        MapWindowPoints(nullptr, handle_, reinterpret_cast<POINT*>(&bounds), 2);
        SetWindowPos(child, nullptr, scaled(bounds.left), scaled(bounds.top),
                     scaled(bounds.right - bounds.left), scaled(bounds.bottom - bounds.top),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if (previous && font_) {
            SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
            if (NativeControl* native = NativeControl::Of(child)) native->FontChanged();
        }
    }
    if (previous) DeleteObject(previous);
    // One move and resize: the corner the platform suggests, the size that
    // holds the client area at the new DPI.
    RECT outer{0, 0, ToDevice(width, dpi_), ToDevice(height, dpi_)};
    AdjustForFrame(outer, handle_, PlatformDpi(handle_));
    const UINT keepPlace = suggested ? 0u : static_cast<UINT>(SWP_NOMOVE);
    SetWindowPos(handle_, nullptr, suggested ? suggested->left : 0, suggested ? suggested->top : 0,
                 outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | keepPlace);
}

void FormWindow::SetIcon(const TIcon& icon) {
    const RgbaImage drawn = ReadXpm(icon.Xpm);
    if (drawn.Empty()) return;
    if (bigIcon_) DestroyIcon(bigIcon_);
    if (smallIcon_) DestroyIcon(smallIcon_);
    bigIcon_ = WindowIcon(drawn, GetSystemMetrics(SM_CXICON));
    smallIcon_ = WindowIcon(drawn, GetSystemMetrics(SM_CXSMICON));
    SendMessageW(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_));
    SendMessageW(handle_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
}

void FormWindow::ShowActive() {
    // Described before it shows, as it will be read the moment it does.
    if (GetWindowLongPtrW(handle_, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME) DescribeDialog(handle_);
    ShowWindow(handle_, SW_SHOW);
    SetForegroundWindow(handle_);
    SetActiveWindow(handle_);
    if (GetActiveWindow() == handle_) FocusInside();
}

void FormWindow::Hide() { ShowWindow(handle_, SW_HIDE); }

namespace {
// The walk over the thread's windows that a modal showing disables.
struct DisablingWalk {
    FormWindow* form;
    std::exception_ptr failure;
};
}  // namespace

BOOL CALLBACK FormWindow::DisableOther(HWND window, LPARAM state) {
    auto* walk = reinterpret_cast<DisablingWalk*>(state);
    try {
        FormWindow* form = walk->form;
        if (window != form->handle_ && IsFormWindow(window) && IsWindowEnabled(window)) {
            form->disabled_.push_back(window);
            EnableWindow(window, FALSE);
        }
        return TRUE;
    } catch (...) {
        walk->failure = std::current_exception();
        return FALSE;
    }
}

void FormWindow::BeginModal(FormWindow*) {
    // The program's other windows take no input meanwhile. A failure in the
    // platform's callback goes on to the caller once the platform is done.
    disabled_.clear();
    DisablingWalk walk{this, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), DisableOther, reinterpret_cast<LPARAM>(&walk));
    if (walk.failure) std::rethrow_exception(walk.failure);
}

void FormWindow::EndModal(FormWindow* main) {
    // Enabled before this one hides, so the activation goes back to the
    // program's window and not to another program's.
    for (HWND window : disabled_) EnableWindow(window, TRUE);
    disabled_.clear();
    Hide();
    if (main) {
        SetActiveWindow(main->handle_);
    }
}

void FormWindow::Focus(HWND control) {
    focus_ = control;
    if (GetActiveWindow() == handle_) ::SetFocus(control);
}

void FormWindow::FocusInside() {
    if (!focus_ || !IsWindow(focus_) || !IsWindowVisible(focus_) || !IsWindowEnabled(focus_))
        focus_ = GetNextDlgTabItem(handle_, nullptr, FALSE);
    if (focus_) ::SetFocus(focus_);
}

void FormWindow::Step(MSG& message) {
    HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (IsFormWindow(root) && IsDialogMessageW(root, &message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

LRESULT CALLBACK FormWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A failure that got past a handler's own dispatch is shown here and
    // never unwinds into the platform's code.
    try {
        if (FormWindow* form = FormOf(window)) return form->OnMessage(message, wParam, lParam);
        return DefWindowProcW(window, message, wParam, lParam);
    } catch (...) {
        ShowFailure();
        return 0;
    }
}

LRESULT FormWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            // The form decides how it closes (hide, end the modal showing,
            // or end the program); the window is never destroyed here.
            if (onCloseRequest) Dispatch(onCloseRequest);
            return 0;
        case WM_COMMAND: {
            const auto control = reinterpret_cast<HWND>(lParam);
            if (control) {
                if (NativeControl* native = NativeControl::Of(control)) native->Command(HIWORD(wParam));
                return 0;
            }
            if (LOWORD(wParam) == IDOK) {
                // Enter, where the focused control does not take it itself.
                if (NativeControl* focused = NativeControl::Of(GetFocus());
                    focused && GetParent(GetFocus()) == handle_)
                    focused->Confirm();
                return 0;
            }
            if (LOWORD(wParam) == IDCANCEL) return 0;  // Escape: no control has the cancel role
            if (HIWORD(wParam) == 0) ActivateMenuItem(LOWORD(wParam));
            return 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                if (HWND focused = GetFocus(); focused && IsChild(handle_, focused)) focus_ = focused;
            } else if (!HIWORD(wParam)) {
                FocusInside();
            }
            return 0;
        case WM_SETFOCUS:
            FocusInside();
            return 0;
        case DM_GETDEFID:
            return 0;  // no default button
        case WM_DPICHANGED:
            Rescale(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
            return 0;
        default:
            return DefWindowProcW(handle_, message, wParam, lParam);
    }
}

// --- the modal loop

void ModalLoop::Exec() {
    quit_ = false;
    MSG message;
    while (!quit_) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            // The program is ending: the outer loop must see it too.
            if (Application && !Application->Terminated())
                Application->Terminate();
            else
                PostQuitMessage(got == 0 ? static_cast<int>(message.wParam) : 1);
            return;
        }
        FormWindow::Step(message);
    }
}

void ModalLoop::Quit() {
    quit_ = true;
    PostMessageW(nullptr, WM_NULL, 0, 0);  // wakes the loop
}

}  // namespace forms::detail
