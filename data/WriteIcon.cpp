// Build step: writes the program's icon to a file, from the same pixel map
// the program shows.
#include <QFile>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ProgramIcon.h"
#include "detail/IconImages.h"

int main(int argc, char** argv) {
    const bool svg = argc == 3 && std::strcmp(argv[2], "svg") == 0;
    const int size = argc == 3 && !svg ? std::atoi(argv[2]) : 0;
    if (argc != 3 || (!svg && (size < 16 || size > 256))) {
        std::fprintf(stderr,
                     "usage: write-icon OUTPUT.png|OUTPUT.ico SIZE (16 to 256)\n"
                     "       write-icon OUTPUT.svg svg\n");
        return 2;
    }
    bool written = false;
    if (svg) {
        QFile file(QString::fromLocal8Bit(argv[1]));
        const QByteArray text = forms::detail::IconSvg(ProgramIcon.Xpm).toUtf8();
        written = !text.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                  file.write(text) == text.size() && file.flush();
    } else {
        // The format follows the name: .png for the icon theme, .ico for the
        // program file's icon resource on Windows.
        const QImage image = forms::detail::IconImage(ProgramIcon.Xpm, size);
        written = !image.isNull() && image.save(QString::fromLocal8Bit(argv[1]));
    }
    if (!written) {
        std::fprintf(stderr, "write-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
