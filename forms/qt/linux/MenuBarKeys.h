// The keys that take a window's menu bar in hand: F10, as on the design's
// platform, and Alt pressed and let go alone.
#pragma once

namespace forms::detail {

// Watches the keys as the control with the focus gets them (after a screen
// reader has had them) and enters or leaves the keyboard mode of the menu
// bar of that control's window. Once for the application; again does
// nothing.
void WatchMenuBarKeys();

}  // namespace forms::detail
