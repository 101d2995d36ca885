// The Help window's stored description.
#include "Unit3.h"

using namespace forms;

const FormDescription<THelpTB>& FormDescriptionOf(const THelpTB*) {
    using F = THelpTB;
    // clang-format off
    static const FormDescription<F> description{
        .Caption = "Как работает Тарабон?",
        .Left = 322,
        .Top = 167,
        .ClientWidth = 505,
        .ClientHeight = 335,
        .BorderStyle = bsDialog,
        .Font = {.Name = "MS Sans Serif", .Height = -11},
        .OnShow = &F::FormShow,
        .OnClose = &F::FormClose,
        .Components = {
            // Its lines are written anew by FormShow before every showing.
            MemoDescription<F>{.Field = &F::TextTB, .Bounds = {0, 0, 473, 305}, .TabOrder = 0,
                               .Accessible = {.Name = "Справка"}},
        },
    };
    // clang-format on
    return description;
}
