// The multi-line memo: the platform's multi-line EDIT, with Tab and Escape
// kept from it, and its lines.
#include "Memo.h"

#include "win32/detail/NativeControl.h"

#include "Form.h"
#include "detail/Announce.h"

namespace forms {

namespace detail {
namespace {

// The bars the edit is made with: it keeps the scroll information of those
// alone. (A bar shown later by ShowScrollBar stays at zero, its thumb at the
// top whatever the edit shows.)
DWORD ScrollStyle(TScrollStyle bars) { return bars == ssVertical ? WS_VSCROLL : 0u; }

class MemoControl : public SubclassedControl {
public:
    MemoControl(const TForm& form, TScrollStyle bars)
        : SubclassedControl(CreateChild(
              form, L"EDIT", WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | ScrollStyle(bars),
              WS_EX_CLIENTEDGE)) {
        SendMessageW(handle_, EM_SETLIMITTEXT, 0, 0);
    }

private:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CHAR && wParam == kCtrlA) return SelectAll(handle_);
        if (message != WM_GETDLGCODE) return Default(message, wParam, lParam);
        // Tab moves on from the memo; Escape is not the memo's to act on
        // (the platform's edit would close the form); the text is not
        // selected when Tab comes in.
        LRESULT code = Default(message, wParam, lParam) & ~static_cast<LRESULT>(DLGC_HASSETSEL);
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        if (key && key->message == WM_KEYDOWN && (key->wParam == VK_TAB || key->wParam == VK_ESCAPE))
            code &= ~static_cast<LRESULT>(DLGC_WANTMESSAGE | DLGC_WANTTAB);
        if (key && key->message == WM_CHAR && key->wParam == L'\t')
            code &= ~static_cast<LRESULT>(DLGC_WANTTAB);
        return code;
    }
};

}  // namespace
}  // namespace detail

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

TMemo::TMemo(TForm& owner, TScrollStyle scrollBars)
    : TWinControl(std::make_unique<detail::MemoControl>(owner, scrollBars)) {}

void TMemo::SetScrollBars(TScrollStyle value) {
    HWND handle = Native().Handle();
    // Shows or hides the bar; one the memo was not made with keeps no
    // position. A wrapping memo never needs the horizontal bar.
    ShowScrollBar(handle, SB_VERT, value == ssVertical);
}

void TStrings::Clear() { SetWindowTextW(memo_.Native().Handle(), L""); }

void TStrings::Add(const std::string& line) {
    HWND handle = memo_.Native().Handle();
    // At a line's start exactly when the memo is empty or its text ends with
    // a line break: asked of the edit's lines, the text is never read back.
    const auto length = static_cast<WPARAM>(GetWindowTextLengthW(handle));
    const auto lastLine = SendMessageW(handle, EM_LINEFROMCHAR, length, 0);
    const bool atLineStart =
        static_cast<WPARAM>(SendMessageW(handle, EM_LINEINDEX, static_cast<WPARAM>(lastLine), 0)) == length;
    const std::wstring text = WithCrLf(detail::Widen(line));
    const std::wstring added = atLineStart ? text + L"\r\n" : L"\r\n" + text;
    SendMessageW(handle, EM_SETSEL, length, static_cast<LPARAM>(length));
    SendMessageW(handle, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(added.c_str()));
    SendMessageW(handle, EM_SCROLLCARET, 0, 0);
    if (memo_.AnnouncesAppends()) detail::NoteAppended(memo_, line);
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

}  // namespace forms
