// Build step: writes the program's icon to a file, from the same pixel map
// the program shows.
#include <QImage>
#include <cstdio>
#include <cstdlib>

#include "ProgramIcon.h"

int main(int argc, char** argv) {
    const int scale = argc == 3 ? std::atoi(argv[2]) : 0;
    if (argc != 3 || scale < 1 || scale > 8) {
        std::fprintf(stderr, "usage: write-icon OUTPUT.png|OUTPUT.ico SCALE (1 to 8)\n");
        return 2;
    }
    // Each pixel becomes a square of pixels, so a larger copy stays crisp.
    const QImage drawn(ProgramIcon.Xpm);
    const QImage image = drawn.scaled(drawn.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // The format follows the name: .png for the icon theme, .ico for the
    // program file's icon resource on Windows.
    if (image.isNull() || !image.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "write-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
