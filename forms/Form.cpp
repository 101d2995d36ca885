#include "Form.h"

#include <QApplication>
#include <QEventLoop>
#include <QWindow>
#include <stdexcept>

#include "Application.h"
#include "detail/NativeControl.h"

namespace forms {

class TForm::ModalLoop : public QEventLoop {};

TForm::TForm() : TWinControl(std::make_unique<detail::NativeControl>(new detail::FormWindow)) {
    Window().onCloseRequest = [this] { Close(); };
}

TForm::~TForm() {
    // Components first: their widgets live inside the window.
    components_.clear();
}

detail::FormWindow& TForm::Window() const { return *static_cast<detail::FormWindow*>(Native().Widget()); }
QWidget* TForm::ClientWidget() const { return Window().Client(); }

std::string TForm::GetCaption() const { return detail::FromQt(Window().windowTitle()); }
void TForm::SetCaption(std::string value) { Window().setWindowTitle(detail::ToQt(value)); }

int TForm::GetClientWidth() const { return Window().ClientWidth(); }
int TForm::GetClientHeight() const { return Window().ClientHeight(); }
void TForm::SetClientWidth(int value) { Window().SetClientSize(value, Window().ClientHeight()); }
void TForm::SetClientHeight(int value) { Window().SetClientSize(Window().ClientWidth(), value); }

void TForm::SetBorderStyle(TFormBorderStyle style, TBorderIcons icons) {
    borderStyle_ = style;
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (style == bsDialog) {
        // A fixed dialog frame carries the close box only.
        flags |= Qt::Dialog;
    } else {
        flags |= Qt::Window;
        if (icons & biSystemMenu) flags |= Qt::WindowSystemMenuHint;
        if (icons & biMinimize) flags |= Qt::WindowMinimizeButtonHint;
        // A single frame is fixed: no maximise, whatever the flags say.
    }
    Window().setWindowFlags(flags);
}

void TForm::SetModalResult(TModalResult value) {
    modalResult_ = value;
    if (modal_ && value != mrNone && loop_) loop_->quit();
}

void TForm::RunOnShow() {
    if (OnShow) detail::Dispatch([this] { OnShow(this); });
}

void TForm::Show() {
    RunOnShow();
    MakeVisible();
}

void TForm::MakeVisible() {
    detail::FormWindow& window = Window();
    window.show();
    window.raise();
    window.activateWindow();
}

void TForm::Hide() { Window().hide(); }

TModalResult TForm::ShowModal() {
    if (modal_ || Visible) throw std::logic_error("a form that is already showing cannot be shown modally");
    detail::FormWindow& window = Window();
    window.setWindowModality(Qt::ApplicationModal);
    modal_ = true;
    modalResult_ = mrNone;
    ModalLoop loop;
    loop_ = &loop;
    RunOnShow();
    if (TForm* main = Application->MainForm; main && main != this && !window.windowHandle()) {
        // The window manager keeps a modal window above the main one. Made
        // after OnShow has placed the window, so the place stays the frame's.
        window.winId();
        window.windowHandle()->setTransientParent(main->Window().windowHandle());
    }
    MakeVisible();
    while (true) {
        if (modalResult_ == mrNone && !Application->Terminated()) loop.exec();
        if (Application->Terminated()) {
            // The program is ending: no question for the form.
            modalResult_ = mrCancel;
            break;
        }
        if (modalResult_ != mrNone) {
            CloseModal();
            if (modalResult_ != mrNone) break;
        }
    }
    loop_ = nullptr;
    modal_ = false;
    window.hide();
    window.setWindowModality(Qt::NonModal);
    if (TForm* main = Application->MainForm; main && main != this && main->Visible)
        main->Window().activateWindow();
    return modalResult_;
}

void TForm::CloseModal() {
    // A modal form is hidden when it closes; a handler may keep it open.
    TCloseAction action = caHide;
    if (OnClose) detail::Dispatch([&] { OnClose(this, action); });
    if (action == caNone) modalResult_ = mrNone;
}

void TForm::Close() {
    if (modal_) {
        SetModalResult(mrCancel);
        return;
    }
    const bool main = Application->MainForm == this;
    TCloseAction action = main ? caFree : caHide;
    if (OnClose) detail::Dispatch([&] { OnClose(this, action); });
    if (action == caNone) return;
    if (main && action != caMinimize)
        Application->Terminate();
    else if (action == caMinimize)
        Window().showMinimized();
    else
        Hide();
}

}  // namespace forms
