#include "qt/detail/NativeControl.h"

namespace forms::detail {

NativeControl::~NativeControl() { delete &widget_; }

}  // namespace forms::detail
