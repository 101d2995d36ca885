// What a screen reader reads of the layer's text controls through their
// text interface: every question answered, and answered from the text the
// control holds, whatever it holds.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <memory>

#include "Forms.h"
#include "ProbeFixture.h"
#include "QtTestSupport.h"
#include "TextQuestions.h"

namespace tarabon::test {
namespace {

using namespace forms;

class TextInterfaceTest : public ProbeFormsTest {
protected:
    QAccessibleInterface* Interface(const TControl& control) const {
        return QAccessible::queryAccessibleInterface(WidgetOf(control));
    }
    QAccessibleTextInterface* Text(const TControl& control) const {
        return Interface(control)->textInterface();
    }
    QString Held(const TEdit& edit) const { return QString::fromStdString(edit.Text()); }
    QString Held(const TMemo& memo) const { return QString::fromStdString(memo.Lines->GetText()); }
};

// Russian and Latin words, blanks of every kind, punctuation, letters
// beyond the BMP.
const char* const kLines[] = {
    "",
    "Привет мир",
    "Привет",
    " ",
    "  Кто ты такой?  Я - Тарабон. ",
    "Hello, мир! How are you?",
    "слово\u00A0слово\tслово\u2003слово\u3000end\u200Bzero",
    "а🙂б 𝔸𝔹 🙂",
    "🙂",
};

TEST_F(TextInterfaceTest, TheInputLineAnswersEveryQuestionFromItsText) {
    for (const char* line : kLines) {
        SCOPED_TRACE(line);
        main->Edit1->Text = line;
        AskEverything(Interface(*main->Edit1), Held(*main->Edit1));
    }
}

TEST_F(TextInterfaceTest, AMemoAnswersEveryQuestionFromItsText) {
    const std::vector<std::vector<std::string>> texts = {
        {},
        {"Человек: Привет мир", "Тарабон: Очень приятно Вас видеть."},
        {"Первая строка. Второе предложение!", "", "Tabs\tand  spaces, 🙂 и 𝔸"},
        // Longer than the memo is wide: wrapped into several lines.
        {std::string(40, 'x') + " " + std::string(30, 'y') +
         " слово слово слово слово слово слово слово слово"},
    };
    for (const auto& lines : texts) {
        main->Memo1->Lines->Clear();
        for (const auto& line : lines) main->Memo1->Lines->Add(line);
        SCOPED_TRACE(main->Memo1->Lines->GetText());
        AskEverything(Interface(*main->Memo1), Held(*main->Memo1));
    }
    // Typed, without a line break at the end.
    main->Memo1->Lines->Clear();
    main->Memo1->SetFocus();
    Type(QStringLiteral("набрано 🙂"));
    AskEverything(Interface(*main->Memo1), Held(*main->Memo1));
}

TEST_F(TextInterfaceTest, WordsSentencesAndLinesAreWhatTheyHold) {
    main->Edit1->Text = "Привет мир";
    QAccessibleTextInterface* edit = Text(*main->Edit1);
    struct Case {
        Side side;
        int offset;
        QAccessible::TextBoundaryType type;
        Piece expected;
    };
    const Case line[] = {
        {Side::At, 0, QAccessible::WordBoundary, {"Привет ", 0, 7}},
        {Side::At, 3, QAccessible::WordBoundary, {"Привет ", 0, 7}},
        {Side::At, 6, QAccessible::WordBoundary, {"Привет ", 0, 7}},
        {Side::At, 7, QAccessible::WordBoundary, {"мир", 7, 10}},
        // Where Ctrl+Right leaves the caret, at the end.
        {Side::At, 10, QAccessible::WordBoundary, {"мир", 7, 10}},
        {Side::Before, 10, QAccessible::WordBoundary, {"Привет ", 0, 7}},
        {Side::After, 0, QAccessible::WordBoundary, {"мир", 7, 10}},
        {Side::After, 10, QAccessible::WordBoundary, {"", 10, 10}},
        {Side::At, 10, QAccessible::CharBoundary, {"", 10, 10}},
        {Side::Before, 10, QAccessible::CharBoundary, {"р", 9, 10}},
        {Side::At, 10, QAccessible::LineBoundary, {"Привет мир", 0, 10}},
        {Side::At, 4, QAccessible::SentenceBoundary, {"Привет мир", 0, 10}},
    };
    for (const Case& c : line) {
        const Piece got = Ask(edit, c.side, c.offset, c.type);
        EXPECT_EQ(got.text, c.expected.text) << c.offset << " " << c.type;
        EXPECT_EQ(got.start, c.expected.start) << c.offset << " " << c.type;
        EXPECT_EQ(got.end, c.expected.end) << c.offset << " " << c.type;
    }

    main->Memo1->Lines->Clear();
    main->Memo1->Lines->Add("Первая строка. Вторая фраза!");
    main->Memo1->Lines->Add("");
    main->Memo1->Lines->Add("а🙂б");
    QAccessibleTextInterface* memo = Text(*main->Memo1);
    const Case memoCases[] = {
        {Side::At, 3, QAccessible::SentenceBoundary, {"Первая строка. ", 0, 15}},
        {Side::At, 15, QAccessible::SentenceBoundary, {"Вторая фраза!\n", 15, 29}},
        {Side::At, 3, QAccessible::LineBoundary, {"Первая строка. Вторая фраза!\n", 0, 29}},
        {Side::At, 29, QAccessible::LineBoundary, {"\n", 29, 30}},
        {Side::After, 29, QAccessible::ParagraphBoundary, {"а🙂б\n", 30, 34}},
        // The letter beyond the BMP is one character.
        {Side::At, 31, QAccessible::CharBoundary, {"🙂", 31, 32}},
        {Side::At, 32, QAccessible::CharBoundary, {"б", 32, 33}},
        // After the last line break the caret stands on an empty line.
        {Side::At, 34, QAccessible::LineBoundary, {"", 34, 34}},
        {Side::Before, 34, QAccessible::LineBoundary, {"а🙂б\n", 30, 34}},
    };
    for (const Case& c : memoCases) {
        const Piece got = Ask(memo, c.side, c.offset, c.type);
        EXPECT_EQ(got.text, c.expected.text) << c.offset << " " << c.type;
        EXPECT_EQ(got.start, c.expected.start) << c.offset << " " << c.type;
        EXPECT_EQ(got.end, c.expected.end) << c.offset << " " << c.type;
    }
    EXPECT_EQ(memo->characterCount(), 34);
}

TEST_F(TextInterfaceTest, TheCaretAndTheSelectionCountCharactersAsTheBusDoes) {
    main->Edit1->Text = "🙂 Привет";
    main->Edit1->SetFocus();
    Settle();
    QAccessibleTextInterface* edit = Text(*main->Edit1);
    int start = -1, end = -1;
    edit->setSelection(0, 0, 8);
    edit->selection(0, &start, &end);
    EXPECT_EQ(edit->selectionCount(), 1);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 8);
    edit->setSelection(0, 2, 8);
    EXPECT_EQ(QString::fromStdString(main->Edit1->Text()).mid(3), QStringLiteral("Привет"));
    edit->selection(0, &start, &end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 8);
    edit->setCursorPosition(1);
    EXPECT_EQ(edit->cursorPosition(), 1);
    EXPECT_EQ(edit->selectionCount(), 0);
    EXPECT_EQ(edit->text(1, 2), QStringLiteral(" "));
    // The attributes hold across the text, so a screen reader reads it
    // whole where it reads by runs.
    QString attributes = edit->attributes(7, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 8);
    EXPECT_TRUE(attributes.contains(QStringLiteral("font-family:"))) << attributes.toStdString();
    // Edited through the bus, counted the same way.
    QAccessibleEditableTextInterface* editable = Interface(*main->Edit1)->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    editable->replaceText(2, 8, QStringLiteral("мир"));
    EXPECT_EQ(main->Edit1->Text(), "🙂 мир");
    editable->insertText(0, QStringLiteral("а"));
    editable->deleteText(3, 6);
    EXPECT_EQ(main->Edit1->Text(), "а🙂 ");
}

// Flat review reads a memo line by line from where each line lies.
TEST_F(TextInterfaceTest, EachLineOfAMemoLiesBelowTheOneBefore) {
    main->Memo1->Lines->Clear();
    main->Memo1->Lines->Add("Человек: Привет");
    main->Memo1->Lines->Add("Тарабон: Очень приятно Вас видеть.");
    main->Memo1->Lines->Add("Человек: " + std::string(60, 'w') + " и ещё длинные слова, что переносятся");
    main->Memo1->Lines->Add("Тарабон: 🙂");
    Settle();
    QAccessibleTextInterface* memo = Text(*main->Memo1);
    const QRect memoOnScreen = Interface(*main->Memo1)->rect();
    std::vector<QRect> lineStarts;
    const int count = memo->characterCount();
    for (int offset = 0; offset < count;) {
        int start = -1, end = -1;
        memo->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
        ASSERT_GT(end, offset);
        lineStarts.push_back(memo->characterRect(start));
        // Each character of a line lies on it.
        for (int inside = start; inside < end - 1; ++inside) {
            const QRect character = memo->characterRect(inside);
            EXPECT_EQ(character.top(), lineStarts.back().top()) << "offset " << inside;
            EXPECT_TRUE(memoOnScreen.contains(character.center())) << "offset " << inside;
        }
        offset = end;
    }
    ASSERT_GE(lineStarts.size(), 5u) << "the long line wraps";
    for (std::size_t i = 1; i < lineStarts.size(); ++i) {
        EXPECT_GT(lineStarts[i].top(), lineStarts[i - 1].top()) << "line " << i;
        EXPECT_EQ(lineStarts[i].left(), lineStarts[0].left()) << "line " << i;
    }
    // And the place points back to the character.
    const QRect third = memo->characterRect(20);
    EXPECT_EQ(memo->offsetAtPoint(third.center()), 20);
    const QRect inLine = Text(*main->Edit1)->characterRect(0);
    EXPECT_TRUE(inLine.isEmpty()) << "an empty line has no character";
    main->Edit1->Text = "ab";
    const QRect a = Text(*main->Edit1)->characterRect(0), b = Text(*main->Edit1)->characterRect(1);
    EXPECT_EQ(a.top(), b.top());
    EXPECT_GT(b.left(), a.left());
    EXPECT_TRUE(Interface(*main->Edit1)->rect().contains(a.center()));
}

}  // namespace
}  // namespace tarabon::test
