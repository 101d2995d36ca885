// Inside the layer on Windows: the window behind each control, and the few
// pieces of behaviour the platform's own controls leave to their owner.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Form.h"
#include "Types.h"
#include "detail/Dispatch.h"

namespace forms::detail {

// UTF-8 inside the program, UTF-16 at the platform's calls. Malformed UTF-8
// becomes U+FFFD.
std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);

// The form's window text, whole.
std::wstring WindowText(HWND window);

class NativeControl {
public:
    explicit NativeControl(HWND handle);
    virtual ~NativeControl();
    NativeControl(const NativeControl&) = delete;
    NativeControl& operator=(const NativeControl&) = delete;

    HWND Handle() const { return handle_; }

    // A notification the control sent its form (WM_COMMAND).
    virtual void Command(WORD /*code*/) {}
    // Enter on the focused control, which the platform's key handling turns
    // into the form's "OK": a button clicks.
    virtual void Confirm() {}

    static NativeControl* Of(HWND handle);

protected:
    HWND handle_;
};

// A child control of `form`'s window, of a platform class, with the form's font.
HWND CreateChild(const TForm& form, const wchar_t* windowClass, DWORD style, DWORD exStyle = 0);

// A top-level window: the menu bar (if any) above the client area, in which
// the components sit at their designed pixel positions.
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

    HFONT font_ = nullptr;
    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
    HWND focus_ = nullptr;
    std::vector<HWND> disabled_;
};

std::unique_ptr<NativeControl> MakeFormWindow();
inline FormWindow& WindowOf(const NativeControl& native) {
    return static_cast<FormWindow&>(const_cast<NativeControl&>(native));
}

}  // namespace forms::detail

// The nested message loop of a modal showing.
class forms::TForm::ModalLoop {
public:
    void Exec();
    void Quit();

private:
    bool quit_ = false;
};
