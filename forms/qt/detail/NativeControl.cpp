#include "NativeControl.h"

namespace forms::detail {

NativeControl::~NativeControl() { delete widget_.data(); }

}  // namespace forms::detail
