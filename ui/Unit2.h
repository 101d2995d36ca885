// The About window.
#pragma once

#include "Forms.h"

class TAboutTB : public forms::TForm {
public:
    forms::TLabel* Label1 = nullptr;
    forms::TLabel* Label2 = nullptr;
    forms::TLabel* Label3 = nullptr;
    forms::TLabel* Label4 = nullptr;
    forms::TLabel* Label5 = nullptr;
    forms::TBevel* Bevel1 = nullptr;
    forms::TButton* Button1 = nullptr;

    void Button1Click(forms::TObject* Sender);
    void FormClose(forms::TObject* Sender, forms::TCloseAction& Action);
    void FormShow(forms::TObject* Sender);
};

extern TAboutTB* AboutTB;

const forms::FormDescription<TAboutTB>& FormDescriptionOf(const TAboutTB*);
