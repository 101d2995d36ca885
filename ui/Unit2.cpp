#include "Unit2.h"

#include "Unit1.h"

using namespace forms;

TAboutTB* AboutTB = nullptr;

void TAboutTB::Button1Click(TObject*) { AboutTB->Close(); }

void TAboutTB::FormClose(TObject*, TCloseAction&) { Nobody->Replika->SetFocus(); }

void TAboutTB::FormShow(TObject*) {
    AboutTB->Left = Nobody->Left + 20;
    AboutTB->Top = Nobody->Top + 20;
}
