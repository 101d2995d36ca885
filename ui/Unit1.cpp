#include "Unit1.h"

#include <string>

#include "PhraseBase.h"
#include "RandomSource.h"
#include "Reply.h"
#include "Unit2.h"
#include "Unit3.h"

using namespace forms;

TNobody* Nobody = nullptr;

namespace {
// The phrase base and the reply's working strings belong to this module and
// are given back when the program ends.
struct Unit1Finalization {
    ~Unit1Finalization() {
        tarabon::ReleaseReplyState();
        tarabon::ReleasePhraseBase();
    }
} finalization;
}  // namespace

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
