#include "Application.h"

#include "detail/FormWindow.h"

namespace forms {

TApplication* Application = nullptr;

struct TApplication::Core {};

// Nothing of the platform's needs keeping for the run: no core.
TApplication::TApplication(int&, char**, TProgramIdentity identity) : identity_(std::move(identity)) {
    Application = this;
}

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
