// What a screen reader asks of the layer's text controls (the input line,
// the memos), answered by the layer itself: the text at, before and after an
// offset by character, word, sentence, line and paragraph, the attribute
// runs, each character's place on the screen, the caret and the selection.
// Qt's own answers for these controls loop for good in some of them (the
// word at a line edit's end) and give every line of a memo the same place.
//
// Offsets count characters as the accessibility bus does: a character
// beyond the BMP is one, where Qt's strings count two.
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>
#include <utility>
#include <vector>

class QLineEdit;
class QPlainTextEdit;

namespace forms::detail {

class TextAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit TextAccessible(QWidget* widget);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString& text) override;

    void selection(int index, int* start, int* end) const override;
    int selectionCount() const override;
    void addSelection(int start, int end) override;
    void removeSelection(int index) override;
    void setSelection(int index, int start, int end) override;
    int cursorPosition() const override;
    void setCursorPosition(int offset) override;
    QString text(int start, int end) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int start, int end) override;
    QString attributes(int offset, int* start, int* end) const override;

    void deleteText(int start, int end) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int start, int end, const QString& text) override;

    // Between the bus's offsets and Qt's positions (UTF-16 code units).
    virtual int ToOffset(int position) const = 0;
    virtual int ToPosition(int offset) const = 0;
    // The text has changed from this position on.
    virtual void Changed(int /*position*/) {}

protected:
    // One paragraph: its text without the line break that ends it.
    struct Paragraph {
        int start = 0;
        QString text;
        bool broken = false;  // ends with a line break
        int End() const { return start + static_cast<int>(text.size()) + (broken ? 1 : 0); }
    };

    // All in Qt's positions.
    virtual int Length() const = 0;
    virtual Paragraph ParagraphAt(int position) const = 0;
    virtual QString Slice(int from, int to) const = 0;
    // Where the paragraph's lines on the screen start, from its start.
    virtual std::vector<int> LineStarts(const Paragraph& paragraph) const = 0;
    // The characters [from, to) of one line, in screen coordinates.
    virtual QRect Extent(int from, int to) const = 0;
    virtual int PositionAt(const QPoint& screen) const = 0;
    virtual int Caret() const = 0;
    virtual void SetCaret(int position) = 0;
    // The selection as [start, end), empty when nothing is selected.
    virtual std::pair<int, int> Selected() const = 0;
    virtual void Select(int start, int end) = 0;
    virtual void Replace(int from, int to, const QString& text) = 0;
    virtual bool ReadOnly() const = 0;
    virtual bool MultiLine() const = 0;

private:
    enum class Unit { Character, Word, Sentence, Line, Paragraph };
    static Unit UnitOf(QAccessible::TextBoundaryType type);
    // The unit [start, end) that holds the position, in Qt's positions;
    // past the end, the last unit unless the text ends with a line break.
    std::pair<int, int> UnitAt(int position, Unit unit) const;
    QString Answer(std::pair<int, int> unit, int* start, int* end) const;
    bool Valid(int offset) const { return offset >= 0 && offset <= characterCount(); }
};

// The layer's interface for its line edits and memos, or null for any
// other object.
QAccessibleInterface* TextInterface(QObject* object);

}  // namespace forms::detail
