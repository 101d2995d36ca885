// What a screen reader says of an edit or a memo, which have no caption and
// no label before them for the platform to name them by, and of a dialog:
// given through the platform's annotation service for standard windows.
#include <algorithm>
#include <utility>
#include <vector>

#include "FormDescription.h"
#include "win32/detail/FormWindow.h"
#include "win32/detail/NativeControl.h"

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

namespace {
bool HasClass(HWND window, const wchar_t* name) {
    wchar_t found[32] = {};
    GetClassNameW(window, found, 32);
    return CompareStringOrdinal(found, -1, name, -1, TRUE) == CSTR_EQUAL;
}

// The labels' captions and the memos' text, top to bottom, then left to
// right, a line each, as the other inside has them.
std::wstring ShownText(HWND dialog) {
    std::vector<std::pair<POINT, std::wstring>> texts;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
        if (!(style & WS_VISIBLE)) continue;
        const bool label = HasClass(child, L"STATIC");
        if (!label && !(HasClass(child, L"EDIT") && (style & ES_MULTILINE))) continue;
        RECT bounds{};
        GetWindowRect(child, &bounds);
        std::wstring text = WindowText(child);
        text.erase(std::remove(text.begin(), text.end(), L'\r'), text.end());
        // A memo's appended lines each end with a line break.
        while (!text.empty() && text.back() == L'\n') text.pop_back();
        if (!text.empty()) texts.emplace_back(POINT{bounds.left, bounds.top}, std::move(text));
    }
    std::stable_sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) {
        return a.first.y != b.first.y ? a.first.y < b.first.y : a.first.x < b.first.x;
    });
    std::wstring shown;
    for (const auto& [place, text] : texts) shown += (shown.empty() ? L"" : L"\n") + text;
    return shown;
}
}  // namespace

void DescribeDialog(HWND dialog) {
    IAccPropServices* services = Services();
    if (!services) return;
    // A window of the program's own class would be a plain client area.
    VARIANT role;
    VariantInit(&role);
    role.vt = VT_I4;
    role.lVal = ROLE_SYSTEM_DIALOG;
    services->SetHwndProp(dialog, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_ROLE, role);
    const std::wstring shown = ShownText(dialog);
    services->SetHwndPropStr(dialog, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_DESCRIPTION,
                             shown.c_str());
}

void ApplyAccessibleText(TWinControl& control, const TAccessibleText& text) {
    if (!text.Name.empty() || !text.Description.empty())
        Annotate(control.Native().Handle(), text.Name, text.Description);
}

}  // namespace forms::detail
