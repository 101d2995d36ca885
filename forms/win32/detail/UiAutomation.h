// UI Automation's notification event (Windows 10 1709 and later), as the
// platform documents it: the Windows SDK's uiautomationcoreapi.h, which
// MinGW's headers do not have yet. Looked up in uiautomationcore.dll at run
// time, so that a Windows without it still runs the program.
#pragma once

#include <windows.h>
// After the platform's base header, which they need.
#include <oleauto.h>
#include <uiautomationcore.h>

namespace forms::detail {

// NotificationKind and NotificationProcessing, with the platform's values.
inline constexpr int kNotificationKindItemAdded = 0;
inline constexpr int kNotificationProcessingAll = 2;

struct UiaNotifications {
    using Raise = HRESULT(WINAPI*)(IRawElementProviderSimple* provider, int kind, int processing, BSTR text,
                                   BSTR activityId);
    using HostProvider = HRESULT(WINAPI*)(HWND window, IRawElementProviderSimple** provider);
    using ClientsListening = BOOL(WINAPI*)();

    // Null where the system lacks the function.
    Raise raise = nullptr;
    HostProvider hostProvider = nullptr;
    ClientsListening clientsListening = nullptr;
};

// Looked up on first use.
UiaNotifications& Notifications();

}  // namespace forms::detail
