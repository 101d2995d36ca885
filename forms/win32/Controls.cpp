// The controls on Windows: the platform's EDIT, BUTTON and STATIC, with what
// they leave to their owner built here.
#include "detail/NativeControl.h"

#include <commctrl.h>

#include "Bevel.h"
#include "Button.h"
#include "Edit.h"
#include "Form.h"
#include "Label.h"
#include "Memo.h"

namespace forms {

namespace detail {
namespace {

RECT BoundsOf(HWND handle) {
    RECT bounds{};
    GetWindowRect(handle, &bounds);
    // A control is measured in its form's client area, a form on the screen.
    if (HWND parent = GetParent(handle); parent && (GetWindowLongPtrW(handle, GWL_STYLE) & WS_CHILD))
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

void Place(HWND handle, int left, int top, int width, int height) {
    SetWindowPos(handle, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Ctrl+A selects the whole text, which the platform's older edit controls
// leave undone.
constexpr Char kCtrlA = 1;
LRESULT SelectAll(HWND handle) {
    SendMessageW(handle, EM_SETSEL, 0, -1);
    return 0;
}

// Focus coming in by a click leaves the selection where the click puts it;
// any other way in selects the whole text.
struct FocusEntry {
    bool clicking = false;

    // Around the platform's handling of each message.
    void Before(UINT message) {
        if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN)
            clicking = true;
    }
    void After(HWND handle, UINT message) {
        if (message == WM_SETFOCUS && !clicking) SendMessageW(handle, EM_SETSEL, 0, -1);
        if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN)
            clicking = false;
    }
};

class EditControl : public NativeControl {
public:
    EditControl(const TForm& form, TEdit& edit)
        : NativeControl(CreateChild(form, L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE)),
          edit_(edit) {
        // No length limit, where the platform's default is 32767 characters.
        SendMessageW(handle_, EM_SETLIMITTEXT, 0, 0);
        SetWindowSubclass(handle_, Procedure, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    ~EditControl() override { RemoveWindowSubclass(handle_, Procedure, 1); }

private:
    static LRESULT CALLBACK Procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                      DWORD_PTR self) {
        return reinterpret_cast<EditControl*>(self)->Handle(handle, message, wParam, lParam);
    }

    LRESULT Handle(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
            case WM_GETDLGCODE: {
                // Enter and Escape are characters for the key-press event,
                // not the form's OK and Cancel; Tab still moves on.
                LRESULT code = DefSubclassProc(handle, message, wParam, lParam);
                const auto* key = reinterpret_cast<const MSG*>(lParam);
                if (key && key->message == WM_KEYDOWN &&
                    (key->wParam == VK_RETURN || key->wParam == VK_ESCAPE))
                    code |= DLGC_WANTMESSAGE;
                return code;
            }
            case WM_CHAR:
                return Typed(handle, wParam, lParam);
            default: {
                focus_.Before(message);
                const LRESULT result = DefSubclassProc(handle, message, wParam, lParam);
                focus_.After(handle, message);
                return result;
            }
        }
    }

    // Every typed character goes to the key-press event first, which may
    // change it or cancel it (0). A character beyond the BMP arrives as two
    // halves and is seen whole.
    LRESULT Typed(HWND handle, WPARAM wParam, LPARAM lParam) {
        const auto unit = static_cast<wchar_t>(wParam);
        if (unit >= 0xD800 && unit < 0xDC00) {
            highHalf_ = unit;
            return 0;
        }
        Char key = unit;
        const wchar_t high = highHalf_;
        highHalf_ = 0;
        if (high && unit >= 0xDC00 && unit < 0xE000)
            key = 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00);
        if (edit_.OnKeyPress) Dispatch([&] { edit_.OnKeyPress(&edit_, key); });
        if (!IsWindow(handle)) return 0;
        // A single line takes no line break and no Escape.
        if (key == 0 || key == 13 || key == 10 || key == 27) return 0;
        if (key == kCtrlA) return SelectAll(handle);
        if (key >= 0x10000) {
            DefSubclassProc(handle, WM_CHAR, 0xD800 + ((key - 0x10000) >> 10), lParam);
            return DefSubclassProc(handle, WM_CHAR, 0xDC00 + ((key - 0x10000) & 0x3FF), lParam);
        }
        return DefSubclassProc(handle, WM_CHAR, key, lParam);
    }

    TEdit& edit_;
    FocusEntry focus_;
    wchar_t highHalf_ = 0;
};

class MemoControl : public NativeControl {
public:
    explicit MemoControl(const TForm& form)
        : NativeControl(CreateChild(form, L"EDIT", WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL,
                                    WS_EX_CLIENTEDGE)) {
        SendMessageW(handle_, EM_SETLIMITTEXT, 0, 0);
        SetWindowSubclass(handle_, Procedure, 1, 0);
    }
    ~MemoControl() override { RemoveWindowSubclass(handle_, Procedure, 1); }

private:
    static LRESULT CALLBACK Procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                      DWORD_PTR) {
        if (message == WM_CHAR && wParam == kCtrlA) return SelectAll(handle);
        if (message != WM_GETDLGCODE) return DefSubclassProc(handle, message, wParam, lParam);
        // Tab moves on from the memo; Escape is not the memo's to act on
        // (the platform's edit would close the form); the text is not
        // selected when Tab comes in.
        LRESULT code =
            DefSubclassProc(handle, message, wParam, lParam) & ~static_cast<LRESULT>(DLGC_HASSETSEL);
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        if (key && key->message == WM_KEYDOWN && (key->wParam == VK_TAB || key->wParam == VK_ESCAPE))
            code &= ~static_cast<LRESULT>(DLGC_WANTMESSAGE | DLGC_WANTTAB);
        if (key && key->message == WM_CHAR && key->wParam == L'\t')
            code &= ~static_cast<LRESULT>(DLGC_WANTTAB);
        return code;
    }
};

class ButtonControl : public NativeControl {
public:
    ButtonControl(const TForm& form, TButton& button)
        : NativeControl(CreateChild(form, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON)), button_(button) {}

    void Command(WORD code) override {
        if (code == BN_CLICKED) Dispatch([this] { button_.Click(); });
    }
    void Confirm() override { Command(BN_CLICKED); }

private:
    TButton& button_;
};

}  // namespace
}  // namespace detail

// --- TControl

TControl::TControl(std::unique_ptr<detail::NativeControl> native) : native_(std::move(native)) {}
TControl::~TControl() = default;

int TControl::GetLeft() const { return detail::BoundsOf(native_->Handle()).left; }
int TControl::GetTop() const { return detail::BoundsOf(native_->Handle()).top; }
int TControl::GetWidth() const {
    const RECT r = detail::BoundsOf(native_->Handle());
    return r.right - r.left;
}
int TControl::GetHeight() const {
    const RECT r = detail::BoundsOf(native_->Handle());
    return r.bottom - r.top;
}
void TControl::SetLeft(int value) { SetBounds(value, GetTop(), GetWidth(), GetHeight()); }
void TControl::SetTop(int value) { SetBounds(GetLeft(), value, GetWidth(), GetHeight()); }
void TControl::SetWidth(int value) { SetBounds(GetLeft(), GetTop(), value, GetHeight()); }
void TControl::SetHeight(int value) { SetBounds(GetLeft(), GetTop(), GetWidth(), value); }
bool TControl::GetVisible() const { return IsWindowVisible(native_->Handle()) != FALSE; }

void TControl::SetBounds(int left, int top, int width, int height) {
    detail::Place(native_->Handle(), left, top, width, height);
}

void TWinControl::SetFocus() {
    // In a window that is not active (a modal window is open), this makes the
    // control the one that gets the focus when its window is active again.
    HWND handle = Native().Handle();
    if (auto* form =
            dynamic_cast<detail::FormWindow*>(detail::NativeControl::Of(GetAncestor(handle, GA_ROOT))))
        form->Focus(handle);
    else
        ::SetFocus(handle);
}

bool TWinControl::Focused() const { return GetFocus() == Native().Handle(); }

// --- TEdit

TEdit::TEdit(TForm& owner) : TWinControl(std::make_unique<detail::EditControl>(owner, *this)) {}

std::string TEdit::GetText() const { return detail::Narrow(detail::WindowText(Native().Handle())); }
void TEdit::SetText(std::string value) { SetWindowTextW(Native().Handle(), detail::Widen(value).c_str()); }

// --- TMemo and its lines

namespace {
// The platform's edit breaks lines with CR LF; the program's text with LF.
std::wstring WithCrLf(std::wstring_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) out += L'\r';
        out += text[i];
    }
    return out;
}
}  // namespace

TMemo::TMemo(TForm& owner) : TWinControl(std::make_unique<detail::MemoControl>(owner)) {
    SetScrollBars(ssNone);
}

void TMemo::SetScrollBars(TScrollStyle value) {
    HWND handle = Native().Handle();
    // A wrapping memo never needs the horizontal bar; it is only shown when asked.
    ShowScrollBar(handle, SB_VERT, value == ssVertical || value == ssBoth);
    ShowScrollBar(handle, SB_HORZ, value == ssHorizontal || value == ssBoth);
}

void TStrings::Clear() { SetWindowTextW(memo_.Native().Handle(), L""); }

void TStrings::Add(const std::string& line) {
    HWND handle = memo_.Native().Handle();
    // At a line's start exactly when the memo is empty or its text ends with
    // a line break: asked of the edit's lines, the text is never read back.
    const auto length = static_cast<WPARAM>(GetWindowTextLengthW(handle));
    const auto lastLine = SendMessageW(handle, EM_LINEFROMCHAR, length, 0);
    const bool atLineStart = static_cast<WPARAM>(SendMessageW(handle, EM_LINEINDEX, lastLine, 0)) == length;
    const std::wstring text = WithCrLf(detail::Widen(line));
    const std::wstring added = atLineStart ? text + L"\r\n" : L"\r\n" + text;
    SendMessageW(handle, EM_SETSEL, length, length);
    SendMessageW(handle, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(added.c_str()));
    SendMessageW(handle, EM_SCROLLCARET, 0, 0);
}

std::string TStrings::GetText() const {
    std::wstring text = detail::WindowText(memo_.Native().Handle());
    std::wstring plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')) plain += text[i];
    return detail::Narrow(plain);
}

std::size_t TStrings::Count() const {
    const std::string text = GetText();
    if (text.empty()) return 0;
    std::size_t lines = 1;
    for (char c : text) lines += c == '\n';
    return text.back() == '\n' ? lines - 1 : lines;
}

// --- TButton

TButton::TButton(TForm& owner) : TWinControl(std::make_unique<detail::ButtonControl>(owner, *this)) {}

void TButton::Click() {
    if (OnClick) OnClick(this);
}

std::string TButton::GetCaption() const { return detail::Narrow(detail::WindowText(Native().Handle())); }
void TButton::SetCaption(std::string value) {
    SetWindowTextW(Native().Handle(), detail::Widen(value).c_str());
}

// --- TLabel

TLabel::TLabel(TForm& owner)
    : TControl(std::make_unique<detail::NativeControl>(
          detail::CreateChild(owner, L"STATIC", SS_LEFT | SS_NOPREFIX))) {}

std::string TLabel::GetCaption() const { return detail::Narrow(detail::WindowText(Native().Handle())); }

void TLabel::SetCaption(std::string value) {
    HWND handle = Native().Handle();
    const std::wstring caption = detail::Widen(value);
    SetWindowTextW(handle, caption.c_str());
    // A label is as wide as its caption.
    HDC context = GetDC(handle);
    HGDIOBJ previous =
        SelectObject(context, reinterpret_cast<HGDIOBJ>(SendMessageW(handle, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(context, caption.c_str(), static_cast<int>(caption.size()), &size);
    SelectObject(context, previous);
    ReleaseDC(handle, context);
    SetWindowPos(handle, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// --- TBevel

TBevel::TBevel(TForm& owner)
    : TControl(
          std::make_unique<detail::NativeControl>(detail::CreateChild(owner, L"STATIC", SS_ETCHEDFRAME))) {}

}  // namespace forms
