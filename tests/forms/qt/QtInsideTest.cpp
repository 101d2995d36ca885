// What the Qt inside keeps beyond the promises both insides share: text that
// an input method commits, and text pasted from the clipboard.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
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

}  // namespace
}  // namespace tarabon::test
