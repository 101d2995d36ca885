#include "detail/Dispatch.h"

#include <exception>

#include "Application.h"
#include "detail/Announce.h"
#include "detail/Inside.h"

namespace forms::detail {

namespace {
int handlersRunning = 0;
}  // namespace

bool InHandler() { return handlersRunning > 0; }

void Dispatch(const std::function<void()>& handler) {
    ++handlersRunning;
    try {
        handler();
    } catch (...) {
        ShowFailure();
    }
    --handlersRunning;
    // The handler has returned: what it appended is told now.
    try {
        AnnouncePending();
    } catch (...) {
        ShowFailure();
    }
}

std::string FailureMessage() {
    try {
        throw;
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return "Неизвестная ошибка.";
    }
}

void ShowFailure() noexcept {
    try {
        ShowErrorBox(FailureMessage());
    } catch (...) {
        // The box itself could not be shown (no memory left): there is
        // nothing more to tell it by, and the loop goes on.
    }
}

const std::string& ApplicationTitle() {
    static const std::string none;
    return Application ? Application->TitleText() : none;
}

}  // namespace forms::detail
