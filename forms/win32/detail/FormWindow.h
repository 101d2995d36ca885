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
#include "detail/NativeControl.h"

namespace forms::detail {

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
    void SetIcon(const TIcon& icon);

    void ShowActive();
    void Hide();
    void ShowMinimized();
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
