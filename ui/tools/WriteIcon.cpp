// Build step: writes the program's icon to a file, from the same pixel map
// the program shows.
#include <QImage>
#include <cstdio>

#include "ProgramIcon.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write-icon OUTPUT.png|OUTPUT.ico\n");
        return 2;
    }
    const QImage image(ProgramIcon.Xpm);
    // The format follows the name: .png for the icon theme, .ico for the
    // program file's icon resource on Windows.
    if (image.isNull() || !image.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "write-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
