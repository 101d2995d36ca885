#include "Bevel.h"

#include "Form.h"
#include "detail/NativeControl.h"

namespace forms {

TBevel::TBevel(TForm& owner)
    : TControl(std::make_unique<detail::NativeControl>(new detail::BevelWidget(owner.ClientWidget()))) {}

}  // namespace forms
