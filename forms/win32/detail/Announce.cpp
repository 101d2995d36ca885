// Announcements through UI Automation: the notification event, which a
// screen reader speaks wherever the focus is. Raised from the memo's own
// element (the platform's provider for its window), and only while a client
// listens, so that without a screen reader it costs nothing.
#include "Memo.h"
#include "detail/Inside.h"
#include "win32/detail/NativeControl.h"
#include "win32/detail/UiAutomation.h"

namespace forms::detail {

namespace {
template <class Function>
Function Lookup(HMODULE module, const char* name) {
    if (!module) return nullptr;
    // The platform's way to a function found at run time.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}
}  // namespace

UiaNotifications& Notifications() {
    static UiaNotifications found = [] {
        HMODULE module = LoadLibraryW(L"uiautomationcore.dll");
        UiaNotifications functions;
        functions.raise = Lookup<UiaNotifications::Raise>(module, "UiaRaiseNotificationEvent");
        functions.hostProvider = Lookup<UiaNotifications::HostProvider>(module, "UiaHostProviderFromHwnd");
        functions.clientsListening =
            Lookup<UiaNotifications::ClientsListening>(module, "UiaClientsAreListening");
        return functions;
    }();
    return found;
}

void Announce(TMemo& memo, const std::string& text) {
    const UiaNotifications& uia = Notifications();
    if (!uia.raise || !uia.hostProvider) return;  // an older Windows: nobody to tell
    if (uia.clientsListening && !uia.clientsListening()) return;
    IRawElementProviderSimple* provider = nullptr;
    if (FAILED(uia.hostProvider(memo.Native().Handle(), &provider)) || !provider) return;
    BSTR display = SysAllocString(Widen(text).c_str());
    // Names the kind of notice, so that a screen reader may treat them alike.
    BSTR activity = SysAllocString(L"AppendedLine");
    if (display && activity)
        uia.raise(provider, kNotificationKindItemAdded, kNotificationProcessingAll, display, activity);
    SysFreeString(activity);
    SysFreeString(display);
    provider->Release();
}

}  // namespace forms::detail
