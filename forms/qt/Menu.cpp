#include "Menu.h"

#include <stdexcept>

#include "Form.h"
#include "qt/detail/FormWindow.h"
#include "qt/detail/MenuNative.h"

namespace forms {

TMenuItem::TMenuItem(std::unique_ptr<detail::MenuItemNative> native) : native_(std::move(native)) {
    QObject::connect(native_->action, &QAction::triggered, [this] {
        // The menu the item sits in, or for an entry of the bar its own.
        const auto* menu = qobject_cast<const QWidget*>(native_->action->parent());
        if (!detail::BlockedByModal(menu ? menu : native_->submenu.data()))
            detail::Dispatch([this] { Click(); });
    });
}

TMenuItem::~TMenuItem() {
    items_.clear();
    delete native_->submenu.data();
}

std::string TMenuItem::GetCaption() const { return detail::FromQt(native_->action->text()); }
void TMenuItem::SetCaption(std::string value) { native_->action->setText(detail::ToQt(value)); }

void TMenuItem::Click() {
    if (OnClick) OnClick(this);
}

TMenuItem* TMenuItem::Add(std::string caption) {
    if (!native_->submenu) throw std::logic_error("only menu bar entries have items");
    auto native = std::make_unique<detail::MenuItemNative>();
    native->action = native_->submenu->addAction(detail::ToQt(caption));
    items_.push_back(std::unique_ptr<TMenuItem>(new TMenuItem(std::move(native))));
    return items_.back().get();
}

TMainMenu::TMainMenu(TForm& owner) : native_(std::make_unique<detail::MainMenuNative>()) {
    native_->bar = owner.Window().CreateMenuBar();
}

TMainMenu::~TMainMenu() = default;

TMenuItem* TMainMenu::Add(std::string caption) {
    auto native = std::make_unique<detail::MenuItemNative>();
    native->submenu = native_->bar->addMenu(detail::ToQt(caption));
    // A menu is a window of its own, which Qt gives the application's font:
    // it takes the bar's, the form's, as the bar does.
    native->submenu->setAttribute(Qt::WA_WindowPropagation);
    native->action = native->submenu->menuAction();
    items_.push_back(std::unique_ptr<TMenuItem>(new TMenuItem(std::move(native))));
    return items_.back().get();
}

}  // namespace forms
