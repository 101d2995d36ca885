// What an inside of the layer supplies: qt/ over Qt 6 Widgets, win32/ over
// the Win32 API. The shared code (Form.cpp, Dispatch.cpp, Announce.cpp,
// FormDescription.cpp and the templates of FormDescription.h) reaches an
// inside only through what is declared here, so a change that breaks one inside breaks the build of
// the shared code on both.
//
// Besides these, an inside defines the member functions of the public classes
// that the shared code leaves to it (TApplication, TControl and TWinControl,
// TEdit, TMemo and TStrings, TButton, TLabel, TBevel, TMenuItem, TMainMenu),
// ReportFailure, and the private parts of the menus (its detail/MenuNative.h).
// Each inside has the same files: a diff of the two folders shows what one
// has and the other lacks. Beside them, the Qt inside has a wing, qt/linux/,
// of what only Linux desktops need (the X window manager, the Wayland caption
// bar, the session bus, the ending signals, why Qt cannot start).
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Types.h"

namespace forms {
class TForm;
class TMemo;
class TWinControl;
struct TAccessibleText;
}  // namespace forms

namespace forms::detail {

// The platform's object behind one control, owned by the control
// (detail/NativeControl.h of the inside).
class NativeControl;
// A form's top-level window, behind the form's native control
// (detail/FormWindow.h of the inside).
class FormWindow;
// The nested event loop of one modal showing (detail/FormWindow.h of the inside).
class ModalLoop;

// A new form's window, hidden.
std::unique_ptr<NativeControl> MakeFormWindow();
// The window behind a form's native control.
FormWindow& WindowOf(const NativeControl& native);

// The error box: captioned with the application title, an error icon and
// the failure's message; returns when the person has closed it.
void ShowErrorBox(const std::string& message);

// The parts of applying a form description that do not depend on the
// form's class.
void ApplyFormProperties(TForm& form, const std::string& caption, TFormBorderStyle style, TBorderIcons icons,
                         const TFontDescription& font, const TIcon* icon);
void PlaceForm(TForm& form, int left, int top, int clientWidth, int clientHeight, TPosition position);
void ApplyAccessibleText(TWinControl& control, const TAccessibleText& text);
// The controls in their tab order, first to last.
void LinkTabOrder(const std::vector<TWinControl*>& controls);

// Hands the text to the platform's screen-reader interface as a notification
// from the memo, spoken wherever the focus is, which stays where it is.
void Announce(TMemo& memo, const std::string& text);

// What the shared code asks of a form's window.
template <class Window>
concept FormWindowOfTheLayer = requires(Window& window, const Window& seen, const std::string& caption,
                                        int size, TFormBorderStyle style, TBorderIcons icons, Window* main) {
    { seen.Caption() } -> std::same_as<std::string>;
    window.SetCaption(caption);
    { seen.ClientWidth() } -> std::same_as<int>;
    { seen.ClientHeight() } -> std::same_as<int>;
    window.SetClientSize(size, size);
    window.SetBorder(style, icons);
    // Shown, raised and made the active window.
    window.ShowActive();
    window.Hide();
    // Input to the program's other windows is blocked from BeginModal
    // to EndModal, which hides the window and gives `main` (when not
    // null) the activation back.
    window.BeginModal(main);
    window.EndModal(main);
    // The window system asked the window to close (close box, Alt+F4):
    // the form decides what happens, the window never closes itself.
    window.onCloseRequest = std::function<void()>();
};

// What the shared code asks of a modal showing's loop: Exec handles events
// until Quit, or until the program ends.
template <class Loop>
concept ModalLoopOfTheLayer = std::default_initializable<Loop> && requires(Loop& loop) {
    loop.Exec();
    loop.Quit();
};

}  // namespace forms::detail
