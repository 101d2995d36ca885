#include "IconImages.h"

#include <QColor>
#include <QPixmap>

namespace forms::detail {

namespace {
QImage Drawn(const char* const* xpm) { return QImage(xpm).convertToFormat(QImage::Format_ARGB32); }

QImage Scaled(const QImage& drawn, int size) {
    if (drawn.isNull() || size < 1) return {};
    const Qt::TransformationMode mode =
        size < drawn.width() ? Qt::SmoothTransformation : Qt::FastTransformation;
    return drawn.scaled(size, size, Qt::IgnoreAspectRatio, mode);
}
}  // namespace

QImage IconImage(const char* const* xpm, int size) { return Scaled(Drawn(xpm), size); }

QString IconSvg(const char* const* xpm) {
    const QImage drawn = Drawn(xpm);
    if (drawn.isNull()) return {};
    QString svg = QStringLiteral(
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                      "viewBox=\"0 0 %1 %2\" shape-rendering=\"crispEdges\">\n")
                      .arg(drawn.width())
                      .arg(drawn.height());
    for (int y = 0; y < drawn.height(); ++y) {
        int x = 0;
        while (x < drawn.width()) {
            const QRgb pixel = drawn.pixel(x, y);
            int run = 1;
            while (x + run < drawn.width() && drawn.pixel(x + run, y) == pixel) ++run;
            if (qAlpha(pixel) != 0)
                svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"1\" fill=\"%4\"/>\n")
                           .arg(x)
                           .arg(y)
                           .arg(run)
                           .arg(QColor(pixel).name());
            x += run;
        }
    }
    svg += QStringLiteral("</svg>\n");
    return svg;
}

QIcon WindowIcon(const char* const* xpm) {
    const QImage drawn = Drawn(xpm);
    QIcon icon;
    for (int size : kIconSizes)
        if (size <= 128) icon.addPixmap(QPixmap::fromImage(Scaled(drawn, size)));
    return icon;
}

}  // namespace forms::detail
