#include "detail/Dispatch.h"

#include <exception>

#include "Application.h"
#include "detail/Inside.h"

namespace forms::detail {

void Dispatch(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& failure) {
        ShowErrorBox(failure.what());
    } catch (...) {
        ShowErrorBox("Неизвестная ошибка.");
    }
}

const std::string& ApplicationTitle() {
    static const std::string none;
    return Application ? Application->TitleText() : none;
}

}  // namespace forms::detail
