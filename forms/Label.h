// Static text that sizes itself to its caption.
#pragma once

#include <string>

#include "Control.h"

namespace forms {

class TForm;

class TLabel : public TControl {
public:
    explicit TLabel(TForm& owner);

    std::string GetCaption() const;
    void SetCaption(std::string value);
    Property<TLabel, std::string, &TLabel::GetCaption, &TLabel::SetCaption> Caption{this};
};

}  // namespace forms
