// What a screen reader says of an edit or a memo, which have no caption and
// no label before them for the platform to name them by: given through the
// platform's annotation service for standard controls.
#include "FormDescription.h"
#include "detail/NativeControl.h"

// The annotation service's identifiers, defined here.
#include <initguid.h>
#include <oleacc.h>

namespace forms::detail {

namespace {
IAccPropServices* Services() {
    static IAccPropServices* const services = [] {
        // A window program's thread is apartment-threaded.
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        IAccPropServices* made = nullptr;
        if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IAccPropServices, reinterpret_cast<void**>(&made))))
            made = nullptr;
        return made;
    }();
    return services;
}

void Annotate(IAccPropServices* services, HWND control, const MSAAPROPID& property, const std::string& text) {
    if (text.empty()) return;
    services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, property,
                             Widen(text).c_str());
}

void Annotate(HWND control, const std::string& name, const std::string& description) {
    IAccPropServices* services = Services();
    if (!services) return;  // no screen reader support on this system: nothing to say it to
    Annotate(services, control, PROPID_ACC_NAME, name);
    Annotate(services, control, PROPID_ACC_DESCRIPTION, description);
}
}  // namespace

void ApplyAccessibleText(TWinControl& control, const TAccessibleText& text) {
    if (!text.Name.empty() || !text.Description.empty())
        Annotate(control.Native().Handle(), text.Name, text.Description);
}

}  // namespace forms::detail
