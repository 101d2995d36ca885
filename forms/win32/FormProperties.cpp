#include "FormDescription.h"
#include "win32/detail/FormWindow.h"

namespace forms::detail {

void ApplyFormProperties(TForm& form, const std::string& caption, TFormBorderStyle style, TBorderIcons icons,
                         const TFontDescription& font, const TIcon* icon) {
    form.Caption = caption;
    form.SetBorderStyle(style, icons);
    // Set before the components are made: each takes the form's font.
    form.Window().SetFont(font);
    if (icon && icon->Xpm) form.Window().SetIcon(*icon);
}

void PlaceForm(TForm& form, int left, int top, int clientWidth, int clientHeight, TPosition position) {
    form.Window().SetClientSize(clientWidth, clientHeight);
    // With poDefault the system picked the place when the window was made.
    if (position == poDesigned) {
        form.Left = left;
        form.Top = top;
    }
}

void LinkTabOrder(const std::vector<TWinControl*>& controls) {
    // The platform's key handling moves through the controls in their
    // stacking order, from each to the next with a tab stop.
    HWND previous = HWND_TOP;
    for (TWinControl* control : controls) {
        HWND handle = control->Native().Handle();
        SetWindowLongPtrW(handle, GWL_STYLE, GetWindowLongPtrW(handle, GWL_STYLE) | WS_TABSTOP);
        SetWindowPos(handle, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = handle;
    }
}

}  // namespace forms::detail
