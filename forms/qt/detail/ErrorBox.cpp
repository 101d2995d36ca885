/*
 * Shows an error message in a modal box until it is dismissed.
 */
#include <QMessageBox>

#include "detail/Inside.h"
#include "qt/detail/FormWindow.h"
#include "qt/detail/NativeControl.h"

namespace forms::detail {

void ShowErrorBox(const std::string& message) {
    QMessageBox box(QMessageBox::Critical, ToQt(ApplicationTitle()), ToQt(message), QMessageBox::Ok);
    CloseOnAltF4(&box);
    // Runs a nested event loop, so the box can live on the stack.
    box.exec();
}

}  // namespace forms::detail
