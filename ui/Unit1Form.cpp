// The main window's stored description.
#include "ProgramIcon.h"
#include "Unit1.h"

using namespace forms;

const FormDescription<TNobody>& FormDescriptionOf(const TNobody*) {
    using F = TNobody;
    // clang-format off
    static const FormDescription<F> description{
        .Caption = "Тарабон. Программа-собеседник",
        .Left = 250,
        .Top = 175,
        .ClientWidth = 514,
        .ClientHeight = 304,
        .BorderStyle = bsSingle,
        .BorderIcons = biSystemMenu | biMinimize | biHelp,
        .Font = {.Name = "MS Sans Serif", .Height = -11},
        .Icon = &ProgramIcon,
        .OnShow = &F::FormShow,
        .Menu = MainMenuDescription<F>{
            .Field = &F::MainMenu1,
            .Items = {
                {.Field = &F::N1, .Caption = "&Диалог", .Items = {
                    {.Field = &F::N2, .Caption = "&Новый диалог", .OnClick = &F::N2Click},
                    {.Field = &F::N3, .Caption = "&Выход", .OnClick = &F::N3Click},
                }},
                {.Field = &F::N4, .Caption = "&Справка", .Items = {
                    {.Field = &F::N5, .Caption = "&Справка...", .OnClick = &F::N5Click},
                    {.Field = &F::N6, .Caption = "&О программе...", .OnClick = &F::N6Click},
                }},
            },
        },
        .Components = {
            EditDescription<F>{.Field = &F::Replika, .Bounds = {0, 280, 449, 21}, .TabOrder = 0,
                               .OnKeyPress = &F::ReplikaKeyPress,
                               .Accessible = {.Name = "Ваша реплика",
                                              .Description = "Enter или кнопка «Сказать» передают реплику"}},
            ButtonDescription<F>{.Field = &F::Say, .Bounds = {456, 280, 57, 20}, .TabOrder = 1,
                                 .Caption = "Сказать", .OnClick = &F::SayClick},
            MemoDescription<F>{.Field = &F::Dialog, .Bounds = {0, 0, 513, 273}, .TabOrder = 2,
                               .Lines = {"Dialog"}, .ScrollBars = ssVertical,
                               .Accessible = {.Name = "Диалог",
                                              .Description = "Ваши реплики и ответы Тарабона"},
                               .AnnounceAppends = true},
        },
    };
    // clang-format on
    return description;
}
