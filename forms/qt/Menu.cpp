#include "Menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <stdexcept>

#include "Form.h"
#include "detail/FormWindow.h"

namespace forms {

// An entry of the menu bar is a submenu, through its own action; an entry
// of a submenu is a plain action. Deeper menus are not needed here.
struct TMenuItem::Native {
    QPointer<QAction> action;
    QPointer<QMenu> submenu;
};

TMenuItem::TMenuItem(std::unique_ptr<Native> native) : native_(std::move(native)) {
    QObject::connect(native_->action, &QAction::triggered, [this] { detail::Dispatch([this] { Click(); }); });
}

TMenuItem::~TMenuItem() {
    items_.clear();
    delete native_->submenu.data();
}

QAction* TMenuItem::Action() const { return native_->action; }

std::string TMenuItem::GetCaption() const { return detail::FromQt(native_->action->text()); }
void TMenuItem::SetCaption(std::string value) { native_->action->setText(detail::ToQt(value)); }

void TMenuItem::Click() {
    if (OnClick) OnClick(this);
}

TMenuItem* TMenuItem::Add(std::string caption) {
    if (!native_->submenu) throw std::logic_error("only menu bar entries have items");
    auto native = std::make_unique<Native>();
    native->action = native_->submenu->addAction(detail::ToQt(caption));
    items_.push_back(std::unique_ptr<TMenuItem>(new TMenuItem(std::move(native))));
    return items_.back().get();
}

TMainMenu::TMainMenu(TForm& owner) : bar_(owner.Window().CreateMenuBar()) {}

TMenuItem* TMainMenu::Add(std::string caption) {
    auto native = std::make_unique<TMenuItem::Native>();
    native->submenu = bar_->addMenu(detail::ToQt(caption));
    native->action = native->submenu->menuAction();
    items_.push_back(std::unique_ptr<TMenuItem>(new TMenuItem(std::move(native))));
    return items_.back().get();
}

}  // namespace forms
