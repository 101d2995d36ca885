// The menu bar of a form and its items. In a caption, & marks the letter
// that picks the item from the keyboard.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Control.h"

namespace forms {

namespace detail {
struct MenuItemNative;
struct MainMenuNative;
}  // namespace detail

class TForm;

class TMenuItem : public TComponent {
public:
    ~TMenuItem() override;

    std::string GetCaption() const;
    void SetCaption(std::string value);
    Property<TMenuItem, std::string, &TMenuItem::GetCaption, &TMenuItem::SetCaption> Caption{this};

    TNotifyEvent OnClick;
    void Click();

    // Adds an item to this menu bar entry's submenu.
    TMenuItem* Add(std::string caption);
    const std::vector<std::unique_ptr<TMenuItem>>& Items() const { return items_; }

    detail::MenuItemNative& Native() const { return *native_; }

private:
    friend class TMainMenu;
    explicit TMenuItem(std::unique_ptr<detail::MenuItemNative> native);

    std::unique_ptr<detail::MenuItemNative> native_;
    std::vector<std::unique_ptr<TMenuItem>> items_;
};

class TMainMenu : public TComponent {
public:
    explicit TMainMenu(TForm& owner);
    ~TMainMenu() override;

    // Adds an item to the menu bar.
    TMenuItem* Add(std::string caption);
    const std::vector<std::unique_ptr<TMenuItem>>& Items() const { return items_; }

private:
    std::unique_ptr<detail::MainMenuNative> native_;
    std::vector<std::unique_ptr<TMenuItem>> items_;
};

}  // namespace forms
