// A small form for the layer's tests: one of each component, handlers that
// record what they saw, and switches to make them misbehave.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "Forms.h"

namespace tarabon::test {

class TProbe : public forms::TForm {
public:
    forms::TEdit* Edit1 = nullptr;
    forms::TButton* Button1 = nullptr;
    forms::TMemo* Memo1 = nullptr;
    forms::TLabel* Label1 = nullptr;
    forms::TBevel* Bevel1 = nullptr;
    forms::TMainMenu* MainMenu1 = nullptr;
    forms::TMenuItem* N1 = nullptr;
    forms::TMenuItem* N2 = nullptr;

    std::vector<std::string> events;
    std::u32string typed;
    forms::Char replaceWith = 0;  // when set, the key handler puts this in
    bool cancelKeys = false;
    bool throwOnClick = false;
    bool keepOpen = false;
    forms::TCloseAction closeAction = forms::caNone;  // what OnClose was given

    void Button1Click(forms::TObject*) {
        events.push_back("click");
        if (throwOnClick) throw std::runtime_error("Сбой в обработчике");
    }
    void Edit1KeyPress(forms::TObject*, forms::Char& Key) {
        typed.push_back(Key);
        if (cancelKeys) Key = 0;
        if (replaceWith) Key = replaceWith;
    }
    void FormShow(forms::TObject*) { events.push_back("show"); }
    void FormClose(forms::TObject*, forms::TCloseAction& Action) {
        events.push_back("close");
        closeAction = Action;
        if (keepOpen) Action = forms::caNone;
    }
    void N2Click(forms::TObject*) { events.push_back("menu"); }
};

inline forms::FormDescription<TProbe> ProbeDescription(forms::TFormBorderStyle style, bool menu) {
    using namespace forms;
    using F = TProbe;
    // clang-format off
    FormDescription<F> d{
        .Caption = style == bsDialog ? "Проба" : "Главная проба",
        .Left = 120,
        .Top = 90,
        .ClientWidth = 300,
        .ClientHeight = 200,
        .BorderStyle = style,
        .BorderIcons = biSystemMenu | biMinimize,
        .OnShow = &F::FormShow,
        .OnClose = &F::FormClose,
        .Components = {
            EditDescription<F>{.Field = &F::Edit1, .Bounds = {0, 170, 200, 21}, .TabOrder = 0,
                               .OnKeyPress = &F::Edit1KeyPress},
            ButtonDescription<F>{.Field = &F::Button1, .Bounds = {210, 170, 80, 20}, .TabOrder = 1,
                                 .Caption = "Кнопка", .OnClick = &F::Button1Click},
            MemoDescription<F>{.Field = &F::Memo1, .Bounds = {0, 0, 300, 120}, .TabOrder = 2,
                               .Lines = {"Memo1"}, .ScrollBars = ssVertical},
            LabelDescription<F>{.Field = &F::Label1, .Bounds = {0, 130, 10, 13}, .Caption = "Надпись"},
            BevelDescription<F>{.Field = &F::Bevel1, .Bounds = {0, 150, 300, 1}},
        },
    };
    if (menu)
        d.Menu = MainMenuDescription<F>{
            .Field = &F::MainMenu1,
            .Items = {{.Field = &F::N1, .Caption = "&Файл",
                       .Items = {{.Field = &F::N2, .Caption = "&Пункт", .OnClick = &F::N2Click}}}},
        };
    // clang-format on
    return d;
}

}  // namespace tarabon::test
