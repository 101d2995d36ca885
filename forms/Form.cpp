#include "Form.h"

#include <stdexcept>

#include "Application.h"
#include "detail/Inside.h"

// The one shared file that needs the form's window whole: the inside's
// own, checked here against the concept of what the shared code needs.
#ifdef _WIN32
#include "win32/detail/FormWindow.h"
#else
#include "qt/detail/FormWindow.h"
#endif

namespace forms {

static_assert(detail::FormWindowOfTheLayer<detail::FormWindow>);
static_assert(detail::ModalLoopOfTheLayer<detail::ModalLoop>);

TForm::TForm() : TWinControl(detail::MakeFormWindow()) {
    Window().onCloseRequest = [this] { Close(); };
}

TForm::~TForm() {
    // Components first: their native controls live inside the window.
    components_.clear();
}

detail::FormWindow& TForm::Window() const { return detail::WindowOf(Native()); }

std::string TForm::GetCaption() const { return Window().Caption(); }
void TForm::SetCaption(std::string value) { Window().SetCaption(value); }

int TForm::GetClientWidth() const { return Window().ClientWidth(); }
int TForm::GetClientHeight() const { return Window().ClientHeight(); }
void TForm::SetClientWidth(int value) { Window().SetClientSize(value, Window().ClientHeight()); }
void TForm::SetClientHeight(int value) { Window().SetClientSize(Window().ClientWidth(), value); }

void TForm::SetBorderStyle(TFormBorderStyle style, TBorderIcons icons) {
    borderStyle_ = style;
    Window().SetBorder(style, icons);
}

void TForm::SetModalResult(TModalResult value) {
    modalResult_ = value;
    if (modal_ && value != mrNone && loop_) loop_->Quit();
}

void TForm::RunOnShow() {
    if (OnShow) detail::Dispatch([this] { OnShow(this); });
}

void TForm::Show() {
    RunOnShow();
    MakeVisible();
}

void TForm::MakeVisible() { Window().ShowActive(); }

void TForm::Hide() { Window().Hide(); }

TModalResult TForm::ShowModal() {
    if (modal_ || Visible) throw std::logic_error("a form that is already showing cannot be shown modally");
    detail::FormWindow& window = Window();
    TForm* main = Application->MainForm != this ? Application->MainForm : nullptr;
    detail::ModalLoop loop;
    modal_ = true;
    modalResult_ = mrNone;
    loop_ = &loop;
    // However the showing ends, by a failure too: the form is modal no more,
    // its loop is forgotten, and the program's other windows take input
    // again.
    struct Showing {
        TForm& form;
        TForm* main;
        ~Showing() {
            form.loop_ = nullptr;
            form.modal_ = false;
            form.Window().EndModal(main && main->Visible ? &main->Window() : nullptr);
        }
    } showing{*this, main};
    RunOnShow();
    // Begun after OnShow has placed the window, so the place stays the frame's.
    window.BeginModal(main ? &main->Window() : nullptr);
    MakeVisible();
    while (true) {
        if (modalResult_ == mrNone && !Application->Terminated()) loop.Exec();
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
    if (main)
        Application->Terminate();
    else
        Hide();
}

}  // namespace forms
