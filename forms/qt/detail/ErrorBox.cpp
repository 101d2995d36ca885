#include <QMessageBox>

#include "NativeControl.h"
#include "detail/Inside.h"

namespace forms::detail {

void ShowErrorBox(const std::string& message) {
    QMessageBox box(QMessageBox::Critical, ToQt(ApplicationTitle()), ToQt(message), QMessageBox::Ok);
    box.exec();
}

}  // namespace forms::detail
