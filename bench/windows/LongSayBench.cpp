// A long say in tarabon.exe on Windows: what pasting it into the input line
// costs (the platform's single-line edit), what the program's own part costs
// (reading the input line, the reply, making the transcript's lines, emptying
// the input line) and what the whole say costs with the platform's edit
// control putting the line into the transcript, by the line's length. In
// process, the say's handler called as Enter calls it.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "Forms.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "win32/detail/TestAccess.h"

namespace {

using forms::detail::HandleOf;

// The transcript's own procedure, below the one that takes its appends away.
WNDPROC transcriptProcedure = nullptr;
bool appendsTakenAway = false;

LRESULT CALLBACK WithoutAppends(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == EM_REPLACESEL && appendsTakenAway) return 0;
    return CallWindowProcW(transcriptProcedure, window, message, wParam, lParam);
}

void Settle() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Milliseconds of pasting `line` into the empty input line, drawing included.
double TimePaste(const std::wstring& line) {
    HWND input = HandleOf(*Nobody->Replika);
    SetWindowTextW(input, L"");
    Settle();
    const auto start = std::chrono::steady_clock::now();
    SendMessageW(input, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(line.c_str()));
    UpdateWindow(input);
    Settle();
    return Since(start);
}

// Milliseconds of one say of `line`, drawing included; the transcript empty before.
double TimeSay(const std::wstring& line) {
    Nobody->Dialog->Lines->Clear();
    SetWindowTextW(HandleOf(*Nobody->Replika), line.c_str());
    Settle();
    const auto start = std::chrono::steady_clock::now();
    Nobody->SayClick(Nobody->Say);
    UpdateWindow(HandleOf(*Nobody->Dialog));
    Settle();
    return Since(start);
}

std::wstring LineOf(std::size_t length) {
    std::wstring line;
    while (line.size() < length) line += L"очень длинная строка ";
    line.resize(length);
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    const forms::TProgramIdentity program{.Name = "tarabon-bench", .DesktopEntry = "org.example.tarabon"};
    forms::TApplication application(argc, argv, program);
    forms::Application->Title = "Тарабон. Программа-собеседник";
    forms::Application->CreateForm(Nobody);
    forms::Application->CreateForm(AboutTB);
    forms::Application->CreateForm(HelpTB);
    Nobody->Show();
    Settle();
    HWND transcript = HandleOf(*Nobody->Dialog);
    transcriptProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(transcript, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WithoutAppends)));

    std::printf("A say of one long line, by its length (milliseconds, fastest of 3):\n");
    std::printf("%10s %16s %16s %16s\n", "letters", "paste", "program's part", "whole say");
    for (const std::size_t length : {8000u, 16000u, 32000u, 64000u, 580000u}) {
        const std::wstring line = LineOf(length);
        double paste = 1e30, own = 1e30, whole = 1e30;
        for (int i = 0; i < 3; ++i) {
            paste = std::min(paste, TimePaste(line));
            appendsTakenAway = true;
            own = std::min(own, TimeSay(line));
            appendsTakenAway = false;
            // The platform's part grows with the square of the line: beyond
            // 32,000 letters it is left out.
            if (length <= 32000) whole = std::min(whole, TimeSay(line));
        }
        if (length <= 32000)
            std::printf("%10zu %16.1f %16.1f %16.1f\n", length, paste, own, whole);
        else
            std::printf("%10zu %16.1f %16.1f %16s\n", length, paste, own, "(not run)");
    }
    return 0;
}
