// The layer's basic types: the object every sender is, the event types the
// windows' handlers have, and the enumerations of the form descriptions.
#pragma once

#include <functional>

namespace forms {

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

// One typed character. Enter arrives as 13, Backspace as 8; a handler that
// sets it to 0 cancels the character.
using Char = char32_t;

enum TCloseAction { caNone, caHide, caFree };

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyPressEvent = std::function<void(TObject* Sender, Char& Key)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrCancel = 2;

enum TFormBorderStyle { bsSingle, bsDialog };

// Flags of the title bar. biHelp asks for the frame's help button, which
// Win32 draws only on a frame without a minimise button, and an X window
// manager never.
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = unsigned;

enum TPosition { poDesigned, poDefault };

// A memo wraps its lines, so it never scrolls sideways.
enum TScrollStyle { ssNone, ssVertical };

struct TFontDescription {
    const char* Name = "MS Sans Serif";
    int Height = -11;  // negative: character height in pixels, without leading
};

// A picture given as an XPM pixel map (the lines of an XPM file's array).
struct TIcon {
    const char* const* Xpm = nullptr;
};

}  // namespace forms
