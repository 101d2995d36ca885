// The main window: the transcript, the input line, "Сказать" and the menu.
#pragma once

#include "Forms.h"

class TNobody : public forms::TForm {
public:
    forms::TEdit* Replika = nullptr;
    forms::TButton* Say = nullptr;
    forms::TMemo* Dialog = nullptr;
    forms::TMainMenu* MainMenu1 = nullptr;
    forms::TMenuItem* N1 = nullptr;
    forms::TMenuItem* N2 = nullptr;
    forms::TMenuItem* N3 = nullptr;
    forms::TMenuItem* N4 = nullptr;
    forms::TMenuItem* N5 = nullptr;
    forms::TMenuItem* N6 = nullptr;

    void SayClick(forms::TObject* Sender);
    void ReplikaKeyPress(forms::TObject* Sender, forms::Char& Key);
    void FormShow(forms::TObject* Sender);
    void N3Click(forms::TObject* Sender);
    void N2Click(forms::TObject* Sender);
    void N6Click(forms::TObject* Sender);
    void N5Click(forms::TObject* Sender);
};

extern TNobody* Nobody;

const forms::FormDescription<TNobody>& FormDescriptionOf(const TNobody*);
