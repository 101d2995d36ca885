/*
 * Builds a form's menu bar with its popups and leads a chosen command back to its item object.
 * TMainMenu::Add makes a bar entry with a popup, and TMenuItem::Add puts numbered items into that
 * popup. Numbered items enter themselves in a map shared by all forms, where ActivateMenuItem
 * finds them and runs Click through Dispatch.
 */
#include "Menu.h"

#include <map>
#include <stdexcept>

#include "Form.h"
#include "win32/detail/FormWindow.h"
#include "win32/detail/MenuNative.h"

namespace forms {

namespace {
// The items by their command number, for the form's WM_COMMAND.
std::map<UINT, TMenuItem*>& ItemsById() {
    static std::map<UINT, TMenuItem*> items;
    return items;
}
UINT nextId = 1000;  // clear of the controls' numbers and the platform's IDOK and IDCANCEL
}  // namespace

namespace detail {
void ActivateMenuItem(UINT id) {
    const auto found = ItemsById().find(id);
    // A number with no live item is ignored.
    if (found == ItemsById().end()) return;
    TMenuItem* item = found->second;
    Dispatch([item] { item->Click(); });
}
}  // namespace detail

TMenuItem::TMenuItem(std::unique_ptr<detail::MenuItemNative> native) : native_(std::move(native)) {
    if (native_->id) ItemsById()[native_->id] = this;
}

TMenuItem::~TMenuItem() {
    // The child items go first, each taking its own number out of the map.
    items_.clear();
    if (native_->id) ItemsById().erase(native_->id);
    // The window destroys its menu bar and the popups in it.
}

std::string TMenuItem::GetCaption() const { return native_->caption; }

void TMenuItem::SetCaption(std::string value) {
    native_->caption = std::move(value);
    const std::wstring caption = detail::Widen(native_->caption);
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<wchar_t*>(caption.c_str());
    // The platform finds a popup entry by its menu handle, given in place of a command number.
    if (native_->submenu)
        SetMenuItemInfoW(native_->parent, static_cast<UINT>(reinterpret_cast<UINT_PTR>(native_->submenu)),
                         FALSE, &info);
    else
        SetMenuItemInfoW(native_->parent, native_->id, FALSE, &info);
    if (native_->window) DrawMenuBar(native_->window);
}

void TMenuItem::Click() {
    if (OnClick) OnClick(this);
}

TMenuItem* TMenuItem::Add(std::string caption) {
    // Items added below get no popup of their own, so menus stay one level deep.
    if (!native_->submenu) throw std::logic_error("only menu bar entries have items");
    auto native = std::make_unique<detail::MenuItemNative>();
    native->window = native_->window;
    native->parent = native_->submenu;
    // Counts on across all forms, 1000, then 1001, and a deleted item's number is not given out
    // again.
    native->id = nextId++;
    native->caption = std::move(caption);
    AppendMenuW(native->parent, MF_STRING, native->id, detail::Widen(native->caption).c_str());
    items_.push_back(std::unique_ptr<TMenuItem>(new TMenuItem(std::move(native))));
    return items_.back().get();
}

TMainMenu::TMainMenu(TForm& owner) : native_(std::make_unique<detail::MainMenuNative>()) {
    HWND window = owner.Native().Handle();
    // A bar already on the window is kept, and new entries are appended to it.
    if (!GetMenu(window)) SetMenu(window, CreateMenu());
    native_->window = window;
}

TMainMenu::~TMainMenu() = default;

TMenuItem* TMainMenu::Add(std::string caption) {
    HWND window = native_->window;
    auto native = std::make_unique<detail::MenuItemNative>();
    native->window = window;
    native->parent = GetMenu(window);
    native->submenu = CreatePopupMenu();
    native->caption = std::move(caption);
    AppendMenuW(native->parent, MF_POPUP, reinterpret_cast<UINT_PTR>(native->submenu),
                detail::Widen(native->caption).c_str());
    // The platform does not redraw a changed bar by itself.
    DrawMenuBar(window);
    items_.push_back(std::unique_ptr<TMenuItem>(new TMenuItem(std::move(native))));
    return items_.back().get();
}

}  // namespace forms
