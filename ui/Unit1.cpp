#include "Unit1.h"

#include <string>

#include "PhraseBase.h"
#include "RandomSource.h"
#include "Reply.h"
#include "Unit2.h"
#include "Unit3.h"

using namespace forms;

TNobody* Nobody = nullptr;

// The phrase base and the reply's working strings are this module's state,
// kept in the engine; their own destructors give them back at exit.

void TNobody::SayClick(TObject*) {
    const std::string text = Nobody->Replika->Text;
    const tarabon::ReplyLines reply = tarabon::Reply(text);
    Nobody->Dialog->Lines->Add(reply.PersonLine);
    Nobody->Dialog->Lines->Add(reply.AnswerLine);
    Nobody->Replika->Text = "";
    Nobody->Replika->SetFocus();
}

void TNobody::ReplikaKeyPress(TObject*, Char& Key) {
    if (Key == 13) SayClick(Nobody->Replika);
}

void TNobody::FormShow(TObject*) {
    Nobody->Dialog->Lines->Clear();
    tarabon::Random().ReseedFromClock();
    tarabon::LoadPhraseBase();
}

void TNobody::N3Click(TObject*) { Application->Terminate(); }

void TNobody::N2Click(TObject*) {
    Nobody->Dialog->Lines->Clear();
    Nobody->Replika->SetFocus();
}

void TNobody::N6Click(TObject*) { AboutTB->ShowModal(); }

void TNobody::N5Click(TObject*) { HelpTB->ShowModal(); }
