// The Win32 inside at the DPI the platform shows a window at: bounds,
// client size and font scale from the design's 96 pixels per inch, and
// follow a move to a monitor of another DPI. Run at 96 with the rest and
// at 144 by tests/desktop/windows/suites.py (--gtest_filter=*Dpi*).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Driver.h"
#include "Forms.h"
#include "ProbeFixture.h"
#include "ProbeForm.h"
#include "win32/detail/TestAccess.h"

namespace tarabon::test {
namespace {

using namespace forms;
using detail::HandleOf;

class DpiTest : public ProbeFormsTest {};

// The DPI this run is meant for (the Wine prefix's LogPixels), so that a
// run at 144 fails where the platform gave 96 after all.
UINT ExpectedDpi() {
    const char* dpi = std::getenv("TARABON_TEST_DPI");
    return dpi ? static_cast<UINT>(std::atoi(dpi)) : 96;
}

// Where and how large, in the platform's pixels.
struct Box {
    LONG left, top, width, height;
    bool operator==(const Box&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "{" << b.left << ", " << b.top << ", " << b.width << ", " << b.height << "}";
}

// What the platform shows: client size, controls' bounds and the font's height.
struct Shown {
    Box client{};
    std::vector<Box> controls;
    LONG fontHeight = 0;
    bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Shown& shown) {
    out << "client " << shown.client << ", controls";
    for (const Box& box : shown.controls) out << " " << box;
    return out << ", font " << shown.fontHeight;
}

Shown ShownOf(const TProbe& form) {
    Shown shown;
    RECT client{};
    GetClientRect(HandleOf(form), &client);
    shown.client = {0, 0, client.right, client.bottom};
    for (const TControl* control : std::initializer_list<const TControl*>{
             form.Edit1, form.Button1, form.Memo1, form.Label1, form.Bevel1}) {
        RECT r{};
        GetWindowRect(HandleOf(*control), &r);
        MapWindowPoints(nullptr, HandleOf(form), reinterpret_cast<POINT*>(&r), 2);
        shown.controls.push_back({r.left, r.top, r.right - r.left, r.bottom - r.top});
    }
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(HandleOf(*form.Edit1), WM_GETFONT, 0, 0)), sizeof font,
               &font);
    shown.fontHeight = font.lfHeight;
    return shown;
}

// The probe as designed, at `dpi`; the label as wide and high as its caption is there.
void ExpectDesignAt(const TProbe& form, const Shown& shown, UINT dpi) {
    const auto at = [dpi](LONG designed) { return MulDiv(designed, static_cast<int>(dpi), 96); };
    EXPECT_EQ(shown.client, (Box{0, 0, at(300), at(200)}));
    const std::vector<Box> designed{{0, 170, 200, 21}, {210, 170, 80, 20}, {0, 0, 300, 120}};
    for (std::size_t i = 0; i < designed.size(); ++i) {
        const Box& d = designed[i];
        EXPECT_EQ(shown.controls[i], (Box{at(d.left), at(d.top), at(d.width), at(d.height)}))
            << "control " << i;
    }
    // The label as wide as its caption in the font shown.
    EXPECT_EQ(shown.controls[3].left, 0);
    EXPECT_EQ(shown.controls[3].top, at(130));
    EXPECT_EQ(shown.controls[4], (Box{0, at(150), at(300), at(1)}));
    EXPECT_EQ(shown.fontHeight, at(-11));
    // The program's own measures stay the design's.
    EXPECT_EQ(form.ClientWidth(), 300);
    EXPECT_EQ(form.ClientHeight(), 200);
    EXPECT_EQ(form.Memo1->Height(), 120);
    EXPECT_EQ(form.Button1->Left(), 210);
    EXPECT_EQ(form.Edit1->Top(), 170);
}

TEST_F(DpiTest, BoundsClientSizeAndFontFollowTheDpi) {
    HWND window = HandleOf(*main);
    const UINT dpi = detail::PlatformDpi(window);
    ASSERT_EQ(dpi, ExpectedDpi());
    const Shown first = ShownOf(*main);
    ExpectDesignAt(*main, first, dpi);
    ExpectDesignAt(*dialog, ShownOf(*dialog), dpi);
    EXPECT_EQ(main->Left(), 120);
    RECT frame{};
    GetWindowRect(window, &frame);
    EXPECT_EQ(frame.left, MulDiv(120, static_cast<int>(dpi), 96));

    // Moved to a monitor of twice the DPI, and back, as the platform tells
    // it: the new DPI and the window's rectangle scaled to it.
    UINT before = dpi;
    for (const UINT now : {2 * dpi, dpi}) {
        GetWindowRect(window, &frame);
        const auto scale = [&](LONG length) {
            return MulDiv(length, static_cast<int>(now), static_cast<int>(before));
        };
        RECT suggested{frame.left, frame.top, frame.left + scale(frame.right - frame.left),
                       frame.top + scale(frame.bottom - frame.top)};
        before = now;
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(now, now), reinterpret_cast<LPARAM>(&suggested));
        // Under Wine the window manager answers each resize in its own time,
        // and a late answer can undo the next one: wait for the size asked for.
        const int width = MulDiv(300, static_cast<int>(now), 96),
                  height = MulDiv(200, static_cast<int>(now), 96);
        for (int i = 0; i < 40; ++i) {
            drive::Settle();
            RECT client{};
            GetClientRect(window, &client);
            if (client.right == width && client.bottom == height) break;
        }
        SCOPED_TRACE("at " + std::to_string(now));
        ExpectDesignAt(*main, ShownOf(*main), now);
    }
    EXPECT_EQ(ShownOf(*main), first) << "nothing moved after the way there and back";
}
}  // namespace
}  // namespace tarabon::test
