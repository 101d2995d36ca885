#include "Application.h"

#include "detail/NativeControl.h"

namespace forms {

TApplication* Application = nullptr;

struct TApplication::Core {};

TApplication::TApplication(int&, char**) : core_(std::make_unique<Core>()) { Application = this; }

TApplication::~TApplication() {
    // Newest first, as they were made.
    while (!forms_.empty()) forms_.pop_back();
    Application = nullptr;
}

void TApplication::Run() {
    if (!MainForm || terminated_) return;
    MainForm->Show();
    MSG message;
    while (!terminated_ && GetMessageW(&message, nullptr, 0, 0) > 0) detail::FormWindow::Step(message);
}

void TApplication::Terminate() {
    terminated_ = true;
    // Posted, so that the handler asking for it runs to its end first.
    PostQuitMessage(0);
}

}  // namespace forms
