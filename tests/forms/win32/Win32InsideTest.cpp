// What the Win32 inside keeps beyond the promises both insides share: the
// platform marks a focused push button as the default one, and this inside
// does not let it; the platform's edit keeps its scroll bar where its view
// is only for the scroll bars it was made with; where the platform hands a
// face known to fail on Cyrillic text (Wine's Liberation Sans), the lines
// that led it astray are shown in the inside's stand-in.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

#include "Driver.h"
#include "Forms.h"
#include "ProbeForm.h"
#include "win32/detail/TestAccess.h"

namespace tarabon::test {
namespace {

using namespace forms;

TEST(Win32InsideTest, NoButtonLooksLikeTheDefaultOne) {
    auto main = std::make_unique<TProbe>();
    ApplyFormDescription(*main, ProbeDescription(bsSingle, true));
    Application->MainForm = main.get();
    main->Show();
    drive::Activate(*main);
    main->Button1->SetFocus();
    drive::Settle();
    drive::Press(drive::Key::LetterA);  // a key through the form's key handling
    ASSERT_TRUE(main->Button1->Focused());
    EXPECT_FALSE(GetWindowLongPtrW(detail::HandleOf(*main->Button1), GWL_STYLE) & BS_DEFPUSHBUTTON);
    main.reset();
    Application->MainForm = nullptr;
    drive::Settle();
}

TEST(Win32InsideTest, TheMemosScrollBarFollowsItsViewToTheEnd) {
    auto main = std::make_unique<TProbe>();
    ApplyFormDescription(*main, ProbeDescription(bsSingle, true));
    Application->MainForm = main.get();
    main->Show();
    drive::Activate(*main);
    for (int i = 0; i < 50; ++i) main->Memo1->Lines->Add("строка " + std::to_string(i));
    drive::Settle();
    HWND memo = detail::HandleOf(*main->Memo1);
    const auto first = SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0);
    EXPECT_GT(first, 30) << "the last line is in view";
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(memo, SB_VERT, &bar));
    EXPECT_EQ(bar.nPos, first);
    EXPECT_EQ(bar.nMax, SendMessageW(memo, EM_GETLINECOUNT, 0, 0) - 1);
    EXPECT_EQ(bar.nPos + static_cast<int>(bar.nPage), bar.nMax + 1) << "the thumb at the bottom";
    main.reset();
    Application->MainForm = nullptr;
    drive::Settle();
}

TEST(Win32InsideTest, LinesThatFailedWinesShapingAreShownInTheStandIn) {
    auto main = std::make_unique<TProbe>();
    ApplyFormDescription(*main, ProbeDescription(bsSingle, true));
    Application->MainForm = main.get();
    main->Show();
    drive::Activate(*main);
    // д, е, ж or з at a line's start, and "е" after "д", in the edit and the memo.
    main->Memo1->Lines->Clear();
    const std::string lines[] = {"да", "ежик", "жук", "здравствуй", "где деньги", "дело"};
    for (const std::string& line : lines) {
        main->Edit1->SetFocus();
        main->Edit1->Text = line;
        main->Memo1->Lines->Add(line);
        drive::Settle();
    }
    for (HWND control : {detail::HandleOf(*main->Edit1), detail::HandleOf(*main->Memo1)}) {
        HDC dc = GetDC(control);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
        wchar_t face[LF_FACESIZE] = {};
        GetTextFaceW(dc, LF_FACESIZE, face);
        SelectObject(dc, old);
        ReleaseDC(control, dc);
        EXPECT_EQ(detail::Narrow(face), drive::ShownFaceFor("MS Sans Serif")) << "the face drawn in";
    }
    EXPECT_EQ(main->Memo1->Lines->GetText(), "да\nежик\nжук\nздравствуй\nгде деньги\nдело\n");
    EXPECT_EQ(main->Edit1->Text(), "дело");
    main.reset();
    Application->MainForm = nullptr;
    drive::Settle();
}

}  // namespace
}  // namespace tarabon::test
