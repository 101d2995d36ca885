// The one icon scaler of both insides and of the icon writers: the map read
// as drawn, enlarged in blocks, reduced by the area each pixel covers.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "detail/XpmImage.h"

namespace {

using forms::detail::ReadXpm;
using forms::detail::RgbaImage;
using forms::detail::ScaledIcon;

TEST(XpmImageTest, ReadsTheMapAsDrawnAndRefusesAMalformedOne) {
    const char* const map[] = {"2 2 3 2", "aa c #FF0000", "bb c None", "cc c #0000FF", "aabb", "ccaa"};
    const RgbaImage image = ReadXpm(map);
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels, (std::vector<std::uint32_t>{0xFFFF0000, 0, 0xFF0000FF, 0xFFFF0000}));

    const char* const unknownPixel[] = {"1 1 1 1", ". c #000000", "x"};
    const char* const shortRow[] = {"2 1 1 1", ". c #000000", "."};
    const char* const badColour[] = {"1 1 1 1", ". c black", "."};
    const char* const badHeader[] = {"1 1", ". c #000000", "."};
    for (const char* const* malformed : {unknownPixel, shortRow, badColour, badHeader})
        EXPECT_TRUE(ReadXpm(malformed).Empty()) << malformed[0];
    EXPECT_TRUE(ReadXpm(nullptr).Empty());
}

TEST(XpmImageTest, EnlargesInBlocksAndReducesByTheAreaEachPixelCovers) {
    const RgbaImage checks{2, 2, {0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000}};
    const RgbaImage blocks = ScaledIcon(checks, 4);
    const std::uint32_t k = 0xFF000000, w = 0xFFFFFFFF;
    EXPECT_EQ(blocks.pixels, (std::vector<std::uint32_t>{k, k, w, w, k, k, w, w, w, w, k, k, w, w, k, k}));

    // Three grey columns into two: each output pixel takes two thirds of
    // its near column and one third of the middle one.
    const std::uint32_t g0 = 0xFF000000, g90 = 0xFF5A5A5A, g180 = 0xFFB4B4B4;
    const RgbaImage columns{3, 3, {g0, g90, g180, g0, g90, g180, g0, g90, g180}};
    const std::uint32_t g30 = 0xFF1E1E1E, g150 = 0xFF969696;
    EXPECT_EQ(ScaledIcon(columns, 2).pixels, (std::vector<std::uint32_t>{g30, g150, g30, g150}));

    // A transparent pixel lends no colour: half red, half clear is red at
    // half the alpha, not a darker red.
    const RgbaImage half{2, 2, {0xFFFF0000, 0, 0, 0xFFFF0000}};
    EXPECT_EQ(ScaledIcon(half, 1).pixels, (std::vector<std::uint32_t>{0x80FF0000}));
    const RgbaImage clear{2, 2, {0, 0, 0, 0}};
    EXPECT_EQ(ScaledIcon(clear, 1).pixels, (std::vector<std::uint32_t>{0}));

    EXPECT_TRUE(ScaledIcon(checks, 0).Empty());
    EXPECT_TRUE(ScaledIcon(RgbaImage{}, 16).Empty());
}

}  // namespace
