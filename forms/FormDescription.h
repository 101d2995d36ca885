// A form's stored description: its properties and components as data,
// applied when the application creates the form. Components are bound to
// the form's fields and events to its handlers by member pointer, so a wrong
// name does not compile.
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "Bevel.h"
#include "Button.h"
#include "Edit.h"
#include "Form.h"
#include "Label.h"
#include "Memo.h"
#include "Menu.h"
#include "detail/Inside.h"

namespace forms {

template <class F>
using NotifyHandler = void (F::*)(TObject* Sender);
template <class F>
using KeyPressHandler = void (F::*)(TObject* Sender, Char& Key);
template <class F>
using CloseHandler = void (F::*)(TObject* Sender, TCloseAction& Action);

// What a screen reader says of an edit or a memo, which have no caption to
// name them. Empty: nothing beyond what the control shows.
struct TAccessibleText {
    std::string Name{};
    std::string Description{};
};

struct TBounds {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

template <class F>
struct EditDescription {
    TEdit* F::*Field{};
    TBounds Bounds{};
    int TabOrder = 0;
    KeyPressHandler<F> OnKeyPress = nullptr;
    TAccessibleText Accessible{};
};

template <class F>
struct ButtonDescription {
    TButton* F::*Field{};
    TBounds Bounds{};
    int TabOrder = 0;
    std::string Caption{};
    NotifyHandler<F> OnClick = nullptr;
};

template <class F>
struct MemoDescription {
    TMemo* F::*Field{};
    TBounds Bounds{};
    int TabOrder = 0;
    std::vector<std::string> Lines{};
    TScrollStyle ScrollBars = ssNone;
    TAccessibleText Accessible{};
    // A screen reader speaks the lines appended later (not the stored ones).
    bool AnnounceAppends = false;
};

template <class F>
struct LabelDescription {
    TLabel* F::*Field{};
    TBounds Bounds{};  // the width and height a label's caption gives it
    std::string Caption{};
};

template <class F>
struct BevelDescription {
    TBevel* F::*Field{};
    TBounds Bounds{};
};

template <class F>
using ComponentDescription = std::variant<EditDescription<F>, ButtonDescription<F>, MemoDescription<F>,
                                          LabelDescription<F>, BevelDescription<F>>;

template <class F>
struct MenuItemDescription {
    TMenuItem* F::*Field{};
    std::string Caption{};
    NotifyHandler<F> OnClick = nullptr;
    std::vector<MenuItemDescription<F>> Items;
};

template <class F>
struct MainMenuDescription {
    TMainMenu* F::*Field{};
    std::vector<MenuItemDescription<F>> Items;
};

template <class F>
struct FormDescription {
    std::string Caption{};
    int Left = 0;
    int Top = 0;
    int ClientWidth = 0;
    int ClientHeight = 0;
    TFormBorderStyle BorderStyle = bsSingle;
    TBorderIcons BorderIcons = biSystemMenu | biMinimize | biMaximize;
    TPosition Position = poDesigned;
    TFontDescription Font{};
    const TIcon* Icon = nullptr;
    NotifyHandler<F> OnShow = nullptr;
    CloseHandler<F> OnClose = nullptr;
    std::optional<MainMenuDescription<F>> Menu{};
    std::vector<ComponentDescription<F>> Components{};  // in creation order
};

namespace detail {

// The controls sorted by their tab order, then linked in it by the inside.
void ChainTabOrder(std::vector<TWinControl*> controls);

template <class F, class Handler>
TNotifyEvent BindNotify(F& form, Handler handler) {
    if (!handler) return {};
    return [&form, handler](TObject* sender) { (form.*handler)(sender); };
}

template <class F>
void ApplyMenuItems(F& form, TMenuItem& parent, const std::vector<MenuItemDescription<F>>& items) {
    for (const auto& item : items) {
        TMenuItem* made = parent.Add(item.Caption);
        form.*item.Field = made;
        made->OnClick = BindNotify(form, item.OnClick);
    }
}

}  // namespace detail

template <class F>
void ApplyFormDescription(F& form, const FormDescription<F>& description) {
    static_assert(std::is_base_of_v<TForm, F>);
    detail::ApplyFormProperties(form, description.Caption, description.BorderStyle, description.BorderIcons,
                                description.Font, description.Icon);

    if (description.Menu) {
        auto* menu = form.Own(std::make_unique<TMainMenu>(form));
        form.*description.Menu->Field = menu;
        form.Menu = menu;
        for (const auto& entry : description.Menu->Items) {
            TMenuItem* item = menu->Add(entry.Caption);
            form.*entry.Field = item;
            item->OnClick = detail::BindNotify(form, entry.OnClick);
            detail::ApplyMenuItems(form, *item, entry.Items);
        }
    }

    std::vector<TWinControl*> tabStops;
    auto place = [](TControl& control, const TBounds& b) {
        control.SetBounds(b.Left, b.Top, b.Width, b.Height);
    };
    for (const auto& component : description.Components) {
        std::visit(
            [&](const auto& d) {
                using D = std::decay_t<decltype(d)>;
                if constexpr (std::is_same_v<D, EditDescription<F>>) {
                    auto* edit = form.Own(std::make_unique<TEdit>(form));
                    form.*d.Field = edit;
                    place(*edit, d.Bounds);
                    edit->SetTabOrder(d.TabOrder);
                    if (d.OnKeyPress)
                        edit->OnKeyPress = [&form, h = d.OnKeyPress](TObject* s, Char& key) {
                            (form.*h)(s, key);
                        };
                    detail::ApplyAccessibleText(*edit, d.Accessible);
                    tabStops.push_back(edit);
                } else if constexpr (std::is_same_v<D, ButtonDescription<F>>) {
                    auto* button = form.Own(std::make_unique<TButton>(form));
                    form.*d.Field = button;
                    place(*button, d.Bounds);
                    button->SetTabOrder(d.TabOrder);
                    button->Caption = d.Caption;
                    button->OnClick = detail::BindNotify(form, d.OnClick);
                    tabStops.push_back(button);
                } else if constexpr (std::is_same_v<D, MemoDescription<F>>) {
                    auto* memo = form.Own(std::make_unique<TMemo>(form, d.ScrollBars));
                    form.*d.Field = memo;
                    place(*memo, d.Bounds);
                    memo->SetTabOrder(d.TabOrder);
                    for (const auto& line : d.Lines) memo->Lines->Add(line);
                    detail::ApplyAccessibleText(*memo, d.Accessible);
                    memo->SetAnnouncesAppends(d.AnnounceAppends);
                    tabStops.push_back(memo);
                } else if constexpr (std::is_same_v<D, LabelDescription<F>>) {
                    auto* label = form.Own(std::make_unique<TLabel>(form));
                    form.*d.Field = label;
                    place(*label, d.Bounds);
                    label->Caption = d.Caption;
                } else {
                    auto* bevel = form.Own(std::make_unique<TBevel>(form));
                    form.*d.Field = bevel;
                    place(*bevel, d.Bounds);
                }
            },
            component);
    }
    detail::ChainTabOrder(std::move(tabStops));

    if (description.OnShow) form.OnShow = detail::BindNotify(form, description.OnShow);
    if (description.OnClose)
        form.OnClose = [&form, h = description.OnClose](TObject* s, TCloseAction& action) {
            (form.*h)(s, action);
        };

    // Placed last: the menu bar's height is known only once it has its items.
    detail::PlaceForm(form, description.Left, description.Top, description.ClientWidth,
                      description.ClientHeight, description.Position);
}

}  // namespace forms
