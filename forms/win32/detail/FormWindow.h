// A form's top-level window on Windows, and the nested message loop of a
// modal showing.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "Form.h"
#include "Types.h"
#include "detail/Inside.h"
#include "win32/detail/NativeControl.h"

namespace forms::detail {

// The program's pixels are the design's, at 96 pixels per inch; the
// platform's are the window's own, at its monitor's DPI. The layer converts
// between them at each form's DPI, so that at 96 nothing changes and at any
// other DPI a form, its controls and its font keep their design's size.
inline constexpr UINT kDesignDpi = 96;

inline int ToDevice(int designed, UINT dpi) { return MulDiv(designed, static_cast<int>(dpi), kDesignDpi); }
inline int ToDesign(int device, UINT dpi) { return MulDiv(device, kDesignDpi, static_cast<int>(dpi)); }

// The DPI the platform shows `window` at: its monitor's (Windows 10 1607 and
// later, to a program aware of each monitor's DPI), else the system's.
UINT PlatformDpi(HWND window);

// The outer rectangle for `client` with the frame and menu bar drawn at `dpi`.
void AdjustForFrame(RECT& client, HWND window, UINT dpi);

// A top-level window: the menu bar (if any) above the client area, in which
// the components sit at their designed pixel positions.
// A dialog's window tells a screen reader it is a dialog and is described by
// the text it shows, read out as it opens (Accessibility.cpp).
void DescribeDialog(HWND dialog);

class FormWindow : public NativeControl {
public:
    FormWindow();
    ~FormWindow() override;

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    void SetBorder(TFormBorderStyle style, TBorderIcons icons);
    void SetClientSize(int width, int height);
    int ClientWidth() const;
    int ClientHeight() const;
    void SetFont(const TFontDescription& font);
    HFONT Font() const { return font_; }
    // The DPI its geometry and font are laid out at, and that of the form
    // holding `window` (the system's for a window of no form).
    UINT Dpi() const { return dpi_; }
    static UINT DpiOf(HWND window);
    void SetIcon(const TIcon& icon);

    void ShowActive();
    void Hide();
    void BeginModal(FormWindow* main);
    void EndModal(FormWindow* main);

    // The control that has the focus when the window is active, or gets it
    // when the window becomes active again.
    void Focus(HWND control);

    std::function<void()> onCloseRequest;

    // The program's message loop's step: the platform's key handling of a
    // form (Tab, Enter, Space, Escape) before the message is dispatched.
    static void Step(MSG& message);
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void FocusInside();
    // Disables one of the thread's windows for a modal showing.
    static BOOL CALLBACK DisableOther(HWND window, LPARAM walk);
    void MakeFont();
    // The window moved to a monitor of another DPI: the controls, the font
    // and the client area laid out again at it, in the place the platform
    // suggests.
    void Rescale(UINT dpi, const RECT* suggested);

    UINT dpi_;
    std::wstring fontName_;
    int fontHeight_ = 0;  // at 96 pixels per inch
    HFONT font_ = nullptr;
    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
    HWND focus_ = nullptr;
    std::vector<HWND> disabled_;
};

// The nested message loop of a modal showing.
class ModalLoop {
public:
    void Exec();
    void Quit();

private:
    bool quit_ = false;
};

}  // namespace forms::detail
