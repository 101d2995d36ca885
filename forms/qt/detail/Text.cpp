#include "qt/detail/NativeControl.h"

namespace forms::detail {

QString ToQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQt(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace forms::detail
