#include "Bevel.h"

#include "Form.h"
#include "win32/detail/NativeControl.h"

namespace forms {

TBevel::TBevel(TForm& owner)
    : TControl(
          std::make_unique<detail::NativeControl>(detail::CreateChild(owner, L"STATIC", SS_ETCHEDFRAME))) {}

}  // namespace forms
