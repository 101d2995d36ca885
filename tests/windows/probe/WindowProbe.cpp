// Asks Windows what a person would see, for the tests under Wine: the texts
// a window shows, what part of its edit's text is in view, and a program
// file's version resource. Prints UTF-8, one item a line; exits 1 when what
// it was asked about is not there.
// Usage: window-probe texts CAPTION
//        window-probe view CAPTION [N]   (N: the Nth edit, from 1)
//        window-probe version FILE
//        window-probe icon FILE   (the sizes of its icon MAINICON)
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

void Print(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), narrow.data(), size, nullptr,
                        nullptr);
    std::fwrite(narrow.data(), 1, narrow.size(), stdout);
    std::fputc('\n', stdout);
}

std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

BOOL CALLBACK Collect(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

std::vector<HWND> Children(HWND window) {
    std::vector<HWND> children;
    EnumChildWindows(window, Collect, reinterpret_cast<LPARAM>(&children));
    return children;
}

HWND Edit(HWND window, int nth) {
    for (HWND child : Children(window)) {
        if (_wcsicmp(ClassOf(child).c_str(), L"Edit") == 0 && --nth == 0) return child;
    }
    return nullptr;
}

int Version(const wchar_t* file) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file, &ignored);
    if (size == 0) return 1;
    std::vector<char> block(size);
    if (!GetFileVersionInfoW(file, 0, size, block.data())) return 1;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) && fixed) {
        wchar_t line[128];
        std::swprintf(
            line, 128, L"FileVersion %u.%u.%u.%u ProductVersion %u.%u.%u.%u FileOS %#lx FileType %lu",
            HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
            LOWORD(fixed->dwFileVersionLS), HIWORD(fixed->dwProductVersionMS),
            LOWORD(fixed->dwProductVersionMS), HIWORD(fixed->dwProductVersionLS),
            LOWORD(fixed->dwProductVersionLS), static_cast<unsigned long>(fixed->dwFileOS),
            static_cast<unsigned long>(fixed->dwFileType));
        Print(std::wstring(L"fixed ") + line);
    }
    struct Translation {
        WORD language, codePage;
    };
    Translation* translations = nullptr;
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations),
                        &length))
        return 1;
    static const wchar_t* const kNames[] = {L"CompanyName",  L"FileDescription", L"FileVersion",
                                            L"InternalName", L"LegalCopyright",  L"OriginalFilename",
                                            L"ProductName",  L"ProductVersion"};
    for (UINT i = 0; i < length / sizeof(Translation); ++i) {
        wchar_t key[64];
        std::swprintf(key, 64, L"%04x%04x", translations[i].language, translations[i].codePage);
        Print(std::wstring(L"translation ") + key);
        for (const wchar_t* name : kNames) {
            std::wstring path = std::wstring(L"\\StringFileInfo\\") + key + L"\\" + name;
            wchar_t* value = nullptr;
            UINT chars = 0;
            if (VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &chars) && value)
                Print(std::wstring(key) + L" " + name + L" " + value);
        }
    }
    return 0;
}

#pragma pack(push, 2)
struct GroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bits;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

int Icon(const wchar_t* file) {
    HMODULE module = LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) return 1;
    int code = 1;
    if (HRSRC found = FindResourceW(module, L"MAINICON", MAKEINTRESOURCEW(14))) {  // RT_GROUP_ICON
        const auto* group = static_cast<const WORD*>(LockResource(LoadResource(module, found)));
        const DWORD size = SizeofResource(module, found);
        if (group && size >= 6) {
            const WORD count = group[2];
            const auto* entries = reinterpret_cast<const GroupEntry*>(group + 3);
            std::wstring sizes;
            for (WORD i = 0; i < count && 6 + (i + 1) * sizeof(GroupEntry) <= size; ++i)
                sizes += (i ? L" " : L"") + std::to_wstring(entries[i].width ? entries[i].width : 256);
            Print(sizes);
            code = 0;
        }
    }
    FreeLibrary(module);
    return code;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fputs("usage: window-probe texts|view CAPTION, or version|icon FILE\n", stderr);
        return 2;
    }
    const std::wstring command = argv[1];
    if (command == L"version") return Version(argv[2]);
    if (command == L"icon") return Icon(argv[2]);
    if (command == L"texts") {
        // A program's message box may carry its window's caption too, and
        // some pages put a blank after it.
        std::vector<HWND> windows;
        EnumWindows(Collect, reinterpret_cast<LPARAM>(&windows));
        bool found = false;
        for (HWND window : windows) {
            std::wstring caption = TextOf(window);
            caption.erase(caption.find_last_not_of(L' ') + 1);
            if (!IsWindowVisible(window) || caption != argv[2]) continue;
            found = true;
            Print(caption);
            for (HWND child : Children(window)) {
                if (IsWindowVisible(child) && GetWindowTextLengthW(child) > 0) Print(TextOf(child));
            }
        }
        return found ? 0 : 1;
    }
    HWND window = FindWindowW(nullptr, argv[2]);
    if (!window) return 1;
    if (command == L"view") {
        // The first line in view, and whether the last one is in view whole:
        // where its line's top lies below the first, by the lines' height.
        HWND edit = Edit(window, argc > 3 ? _wtoi(argv[3]) : 1);
        if (!edit) return 1;
        const auto first = SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
        const auto count = SendMessageW(edit, EM_GETLINECOUNT, 0, 0);
        const auto top = [&](LRESULT line) {
            const auto index = SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
            return static_cast<int>(static_cast<short>(
                HIWORD(SendMessageW(edit, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0))));
        };
        RECT client{};
        GetClientRect(edit, &client);
        const int height = count > 1 ? top(1) - top(0) : 0;
        const bool whole = count <= 1 || top(count - 1) + height <= client.bottom;
        Print(L"first " + std::to_wstring(first));
        Print(L"lines " + std::to_wstring(count));
        Print(whole ? L"last line shown" : L"last line cut off");
        return 0;
    }
    std::fputs("window-probe: unknown command\n", stderr);
    return 2;
}
