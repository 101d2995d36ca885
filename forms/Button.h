// A push button.
#pragma once

#include <string>

#include "Control.h"

namespace forms {

class TForm;

class TButton : public TWinControl {
public:
    explicit TButton(TForm& owner);

    std::string GetCaption() const;
    void SetCaption(std::string value);
    Property<TButton, std::string, &TButton::GetCaption, &TButton::SetCaption> Caption{this};

    TNotifyEvent OnClick;
    void Click();
};

}  // namespace forms
