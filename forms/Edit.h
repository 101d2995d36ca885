// A single-line edit field.
#pragma once

#include <string>

#include "Control.h"

namespace forms {

class TForm;

class TEdit : public TWinControl {
public:
    explicit TEdit(TForm& owner);

    std::string GetText() const;
    void SetText(std::string value);
    Property<TEdit, std::string, &TEdit::GetText, &TEdit::SetText> Text{this};

    // Each character typed, before the field takes it.
    TKeyPressEvent OnKeyPress;
};

}  // namespace forms
