// The program's icon: a 32 x 32 pixel map in four colours on a transparent
// ground. A light grey figure outlined in black, its head in profile facing
// left, with two green spots (each with a white pixel) and a green patch at
// the lower right.
#include "ProgramIcon.h"

namespace {
const char* const kPixels[] = {
    "32 32 5 1",
    "  c None",
    ". c #000000",
    "# c #E8E8E8",
    "g c #00A000",
    "w c #FFFFFF",
    "                                ",
    "                                ",
    "                                ",
    "           ........             ",
    "          .########.            ",
    "         .##########.           ",
    "        .############.          ",
    "        .#wg###wg####.          ",
    "        .#gg###gg####.          ",
    "       .##############.         ",
    "      .##############.          ",
    "      .##############.          ",
    "       ..############.          ",
    "         .##########.           ",
    "          .########.            ",
    "           ..#####.             ",
    "             .####.             ",
    "             .####.             ",
    "             .####.             ",
    "             .####.             ",
    "            .######..           ",
    "         ...#########...        ",
    "       ..###############..      ",
    "     ..###################..    ",
    "     .#####################.    ",
    "    .#######################.   ",
    "    .################ggggg##.   ",
    "    .################ggggg##.   ",
    "     .###############ggggg#.    ",
    "     ..###################..    ",
    "       ...................      ",
    "                                ",
};
}  // namespace

const forms::TIcon ProgramIcon{kPixels};
