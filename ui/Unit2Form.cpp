// The About window's stored description.
#include "Unit2.h"

using namespace forms;

const FormDescription<TAboutTB>& FormDescriptionOf(const TAboutTB*) {
    using F = TAboutTB;
    // clang-format off
    static const FormDescription<F> description{
        .Caption = "   О программе",
        .Left = 201,
        .Top = 108,
        .ClientWidth = 161,
        .ClientHeight = 156,
        .BorderStyle = bsDialog,
        .Position = poDefault,
        .Font = {.Name = "MS Sans Serif", .Height = -11},
        .OnShow = &F::FormShow,
        .OnClose = &F::FormClose,
        .Components = {
            LabelDescription<F>{.Field = &F::Label1, .Bounds = {16, 8, 46, 13}, .Caption = "Тарабон"},
            LabelDescription<F>{.Field = &F::Label2, .Bounds = {16, 24, 122, 13}, .Caption = "Программа-собеседник"},
            LabelDescription<F>{.Field = &F::Label3, .Bounds = {16, 72, 83, 13}, .Caption = "Разработчики, 2026"},
            LabelDescription<F>{.Field = &F::Label4, .Bounds = {16, 88, 91, 13}, .Caption = "tarabon@example.org"},
            LabelDescription<F>{.Field = &F::Label5, .Bounds = {16, 104, 114, 13}, .Caption = "https://example.org/"},
            BevelDescription<F>{.Field = &F::Bevel1, .Bounds = {8, 56, 145, 1}},
            ButtonDescription<F>{.Field = &F::Button1, .Bounds = {48, 128, 65, 20}, .TabOrder = 0,
                                 .Caption = "Закрыть", .OnClick = &F::Button1Click},
        },
    };
    // clang-format on
    return description;
}
