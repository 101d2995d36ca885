// What the layer's promises (FormsTest.cpp) need of an inside's test: input
// given as a person gives it, through the platform, and what the platform
// shows, read back from it. Each inside has one (qt/Driver.cpp,
// win32/Driver.cpp); the promises are written once, above them.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include "Forms.h"

namespace tarabon::test::drive {

// Alt+F4 closes the active window: the platform's own on Windows; elsewhere
// the window manager's where it takes the key, and else the program's own,
// which closes the window as its close box does.
enum class Key { Return, KeypadEnter, Space, Escape, Tab, End, LetterA, F4 };
enum Modifier : unsigned { NoModifier = 0, Shift = 1, Control = 2, Alt = 4 };

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// --- Input, to the window that has the keyboard, and time for it to land.
void Settle();
void Activate(const forms::TForm& form);
void Press(Key key, unsigned modifiers = NoModifier);
void Type(const std::u32string& text);
void Click(const forms::TControl& control);  // at its centre
void CloseBox(const forms::TForm& form);     // the window manager's close
// The platform's keyboard way to a menu bar entry and an item of its menu.
void ChooseFromMenu(const forms::TMenuItem& entry, const forms::TMenuItem& item);
// Runs `inside` from within the modal loop of the showing that the caller
// starts next; `inside` ends it.
void WhenModal(std::function<void()> inside);

struct ErrorBox {
    bool seen = false;
    std::string caption, text;
    bool errorIcon = false;
};
// Runs `trigger`, reads the error box it shows, and closes the box.
ErrorBox ReadErrorBoxAfter(const std::function<void()>& trigger);

// Handles events until `condition` holds, two seconds at most; whether it
// came to hold. A window manager moves a window a moment after it is asked.
bool Eventually(const std::function<bool()>& condition);

// --- What the platform shows.
bool IsActive(const forms::TForm& form);  // or becomes so within a moment
// Whether a window manager has the last word on which window is active,
// so that the program's own activation of a window is only a request.
bool WindowManagerDecidesActivation();
Rect FrameOf(const forms::TForm& form);   // the outer frame, on the screen
Rect ClientOf(const forms::TForm& form);  // where the controls lie, on the screen
int MenuBarHeightOf(const forms::TForm& form);
struct Margins {
    int left = 0, top = 0, right = 0, bottom = 0;
};
// The frame a form's Width and Height count around its client and menu
// bar: the design's (3 pixels at the sides and bottom, 18 above) on the Qt
// inside, whichever frame the window manager draws; the platform's own on
// Windows.
Margins CountedFrameOf(const forms::TForm& form);
Rect BoundsOf(const forms::TControl& control);  // in its form's client area

struct Frame {
    bool dialog = false, resizable = false, minimiseBox = false, maximiseBox = false, closeBox = false;
};
Frame FrameKindOf(const forms::TForm& form);

struct Face {
    std::string family;
    int pixelHeight = 0;
};
Face FaceOf(const forms::TControl& control);
// The face a control asked for the design's `family` shows in: that one,
// or where the platform hands a face known to fail it (Wine's Liberation
// Sans), the inside's stand-in.
std::string ShownFaceFor(const std::string& family);
int TextWidthIn(const forms::TControl& control, const std::string& text);  // in its face

// In UTF-16 units, as both platforms count.
std::pair<std::size_t, std::size_t> SelectionOf(const forms::TWinControl& control);
std::size_t LengthOf(const forms::TWinControl& control);

bool LastLineInView(const forms::TMemo& memo);
int RowsOf(const forms::TMemo& memo);  // as wrapped on the screen
bool ScrollsSideways(const forms::TMemo& memo);
bool HasVerticalScrollBar(const forms::TMemo& memo);
std::string ShownCaption(const forms::TMenuItem& item);

}  // namespace tarabon::test::drive
