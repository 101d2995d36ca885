// What the Qt inside keeps beyond the promises both insides share: text that
// an input method commits, text pasted from the clipboard, and appends that
// repaint no more than the toolkit's own.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <memory>

#include "Forms.h"
#include "ProbeFixture.h"
#include "ProbeForm.h"
#include "QtTestSupport.h"

namespace tarabon::test {
namespace {

using namespace forms;

class QtInsideTest : public ProbeFormsTest {
protected:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(WidgetOf(*main->Edit1)); }
    QPlainTextEdit* Memo() const { return static_cast<QPlainTextEdit*>(WidgetOf(*main->Memo1)); }

    // The memo holding `lines` lines, each ending with a line break, its end in view.
    void FillMemo(int lines) const {
        QString text;
        for (int i = 0; i < lines; ++i) text += QStringLiteral("строка %1\n").arg(i);
        Memo()->setPlainText(text);
        main->Memo1->Lines->Add("последняя");
        Settle();
    }
};

TEST_F(QtInsideTest, TypingCommittedByAnInputMethodGoesThroughKeyPress) {
    main->Edit1->SetFocus();
    Settle();
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("Да"));
    QCoreApplication::sendEvent(Edit(), &commit);
    EXPECT_EQ(main->typed, U"Да");
    EXPECT_EQ(main->Edit1->Text(), "Да");
}

TEST_F(QtInsideTest, PastedLineBreaksBecomeBlanksInTheEdit) {
    const struct {
        QString pasted;
        std::string kept;
    } cases[] = {
        {QStringLiteral("один\nдва"), "один два"},
        {QStringLiteral("раз\r\nдва\rтри\n"), "раз два три "},
        {QStringLiteral("a\u2029b\u2028c"), "a b c"},
        {QStringLiteral("без переносов\t"), "без переносов\t"},
    };
    for (const auto& c : cases) {
        main->Edit1->Text = "";
        main->Edit1->SetFocus();
        QGuiApplication::clipboard()->setText(c.pasted);
        Press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(main->Edit1->Text(), c.kept);
        EXPECT_EQ(Edit()->cursorPosition(), Edit()->text().size()) << "the caret stays after the paste";
    }
}

// Two lines appended repaint the lines they changed: the line that took the
// first, the second's, and the new empty line after them (and, where the
// memo scrolls, the line the scroll brings in), never the whole memo. The
// memo's lines each end with a line break, which Qt's own appends do not
// expect: without care it repaints every line shown.
TEST_F(QtInsideTest, AnAppendRepaintsTheLinesItChangedNotTheMemo) {
    for (const int before : {3, 40}) {
        FillMemo(before);
        PaintWatch painted(Memo()->window());
        main->Memo1->Lines->Add("Человек: как дела");
        main->Memo1->Lines->Add("Тарабон: хорошо");
        Settle();
        const QWidget* shown = Memo()->viewport();
        const qint64 line = static_cast<qint64>(shown->width()) * Memo()->fontMetrics().lineSpacing();
        EXPECT_GT(painted.In(shown), 0) << before << " lines before: the new lines are drawn";
        EXPECT_LE(painted.In(shown), 4 * line + 2 * shown->width()) << before << " lines before";
        EXPECT_LT(4 * line, static_cast<qint64>(shown->width()) * shown->height()) << "the memo shows more";
    }
}

// The scroll bar is drawn again where its slider moves, and only there: the
// style's gradients are drawn by the toolkit's helper threads, and most
// appends leave the bar as it was (the lines all fit, or there are so many
// that two more move the slider by no pixel).
TEST_F(QtInsideTest, TheScrollBarIsRedrawnWhenItsSliderMovesAndOnlyThen) {
    const struct {
        int before;
        bool moves;
    } cases[] = {{2, false}, {12, true}, {20000, false}};
    for (const auto& c : cases) {
        FillMemo(c.before);
        PaintWatch painted(Memo()->window());
        main->Memo1->Lines->Add("Человек: как дела");
        main->Memo1->Lines->Add("Тарабон: хорошо");
        Settle();
        EXPECT_TRUE(drive::LastLineInView(*main->Memo1)) << c.before << " lines before";
        EXPECT_EQ(painted.In(Memo()->verticalScrollBar()) > 0, c.moves) << c.before << " lines before";
    }
}

}  // namespace
}  // namespace tarabon::test
