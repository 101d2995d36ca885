// A top-level window. Its components are made from its form description
// (FormDescription.h) when the application creates it, and live as long as
// the form.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Control.h"

namespace forms {

namespace detail {
class FormWindow;
class ModalLoop;
}  // namespace detail

class TMainMenu;

class TForm : public TWinControl {
public:
    TForm();
    ~TForm() override;

    std::string GetCaption() const;
    void SetCaption(std::string value);
    Property<TForm, std::string, &TForm::GetCaption, &TForm::SetCaption> Caption{this};

    int GetClientWidth() const;
    void SetClientWidth(int value);
    int GetClientHeight() const;
    void SetClientHeight(int value);
    Property<TForm, int, &TForm::GetClientWidth, &TForm::SetClientWidth> ClientWidth{this};
    Property<TForm, int, &TForm::GetClientHeight, &TForm::SetClientHeight> ClientHeight{this};

    TModalResult GetModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult value);
    Property<TForm, TModalResult, &TForm::GetModalResult, &TForm::SetModalResult> ModalResult{this};

    TFormBorderStyle GetBorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style, TBorderIcons icons);
    TMainMenu* Menu = nullptr;

    TNotifyEvent OnShow;
    TCloseEvent OnClose;

    // Runs OnShow, then makes the window visible.
    void Show();
    void Hide();
    // Shows the form, blocks input to the program's other windows and runs
    // a nested event loop until the form closes; then hides it and returns
    // its modal result (mrCancel when it was closed).
    TModalResult ShowModal();
    // Closes the form: a modal form ends its showing with mrCancel; the main
    // form ends the program; any other form is hidden.
    void Close();
    bool Modal() const { return modal_; }

    // Takes ownership of a component made for this form.
    template <class Component>
    Component* Own(std::unique_ptr<Component> component) {
        Component* raw = component.get();
        components_.push_back(std::move(component));
        return raw;
    }
    detail::FormWindow& Window() const;

private:
    void CloseModal();
    void RunOnShow();
    void MakeVisible();

    std::vector<std::unique_ptr<TComponent>> components_;
    TFormBorderStyle borderStyle_ = bsSingle;
    TModalResult modalResult_ = mrNone;
    bool modal_ = false;
    detail::ModalLoop* loop_ = nullptr;
};

}  // namespace forms
