// A lowered frame; one pixel high, a separating line.
#pragma once

#include "Control.h"

namespace forms {

class TForm;

class TBevel : public TControl {
public:
    explicit TBevel(TForm& owner);
};

}  // namespace forms
