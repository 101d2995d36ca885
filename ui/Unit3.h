// The Help window: a fixed text on how the program answers.
#pragma once

#include "Forms.h"

class THelpTB : public forms::TForm {
public:
    forms::TMemo* TextTB = nullptr;

    void FormShow(forms::TObject* Sender);
    void FormClose(forms::TObject* Sender, forms::TCloseAction& Action);
};

extern THelpTB* HelpTB;

const forms::FormDescription<THelpTB>& FormDescriptionOf(const THelpTB*);
