/*
 * Answers a screen reader's questions about an input line or a memo: its text, caret, selection,
 * units such as words and lines, and places on the screen. Two counts run through it: a position
 * counts UTF-16 units as Qt's widgets do, while an offset counts a surrogate pair as one
 * character. The public methods take and return offsets, convert them with ToPosition and
 * ToOffset, and do their work in positions. TextAccessible holds the logic common to both controls
 * and reaches the widget through virtual methods, which LineAccessible and MemoAccessible supply.
 * TextInterface picks the class for a widget.
 */
#include "qt/linux/TextAccessible.h"

#include <QFontInfo>
#include <QLineEdit>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

#include "qt/detail/FormWindow.h"

namespace forms::detail {

namespace {

// False when `at` is the last unit, so a high surrogate without its partner counts as a character
// of its own.
bool IsPair(QStringView text, qsizetype at) {
    return at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate();
}

// Where the words or the sentences of one paragraph start, the paragraph's
// own start among them.
std::vector<int> ItemStarts(const QString& text, QTextBoundaryFinder::BoundaryType type) {
    // The result is ascending, without duplicates, and starts with 0 even for empty text or text
    // that begins with a blank. UnitAt's search relies on this. For "Hi, you" the words start at 0
    // and 4.
    std::vector<int> starts{0};
    if (text.isEmpty()) return starts;
    QTextBoundaryFinder finder(type, text);
    // Each step moves on or ends with -1; the bound is only a guard.
    for (qsizetype steps = 0; steps <= text.size(); ++steps) {
        const qsizetype at = finder.toNextBoundary();
        // The boundary at the text's end starts nothing; keeping it would add an empty last item.
        if (at < 0 || at >= text.size()) break;
        // A word starts where a run of letters or digits does; blanks and
        // punctuation go with the word before them. Every sentence boundary
        // starts a sentence.
        const bool starts_item = type == QTextBoundaryFinder::Sentence ||
                                 finder.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem);
        if (starts_item && at > starts.back()) starts.push_back(static_cast<int>(at));
    }
    return starts;
}

QString PlainText(QString text) {
    // The document's paragraph separator is a line feed in the text read out.
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

QString Rgb(const QColor& color) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(color.red()).arg(color.green()).arg(color.blue());
}

}  // namespace

TextAccessible::TextAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::EditableText) {}

// The result travels as void*, and the caller casts it straight to the interface asked for. Each
// base lies at its own address within the object, so the cast to the right base must happen here.
void* TextAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TextAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.selectableText = true;
    state.multiLine = MultiLine();
    if (ReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    // A window under a modal one refuses input: its controls cannot be
    // used now, as a screen reader must be told.
    if (BlockedByModal(widget())) state.disabled = true;
    return state;
}

QString TextAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Value) return PlainText(Slice(0, Length()));
    return QAccessibleWidget::text(type);
}

void TextAccessible::setText(QAccessible::Text type, const QString& text) {
    // Replaces the whole text, and leaves a read-only control untouched.
    if (type == QAccessible::Value && !ReadOnly()) Replace(0, Length(), text);
}

// Two equal ends are how Selected reports that nothing is selected. Both results are set to 0
// first, so an unknown index or an empty selection still leaves them defined.
void TextAccessible::selection(int index, int* start, int* end) const {
    *start = *end = 0;
    const auto [from, to] = Selected();
    if (index != 0 || from == to) return;
    *start = ToOffset(from);
    *end = ToOffset(to);
}

int TextAccessible::selectionCount() const {
    const auto [from, to] = Selected();
    return from == to ? 0 : 1;
}

// A control has at most one selection, so adding one replaces the one that is there.
void TextAccessible::addSelection(int start, int end) { setSelection(0, start, end); }

void TextAccessible::removeSelection(int index) {
    // An empty selection at the caret clears the old one without moving the caret.
    if (index == 0) Select(Caret(), Caret());
}

void TextAccessible::setSelection(int index, int start, int end) {
    if (index != 0 || !Valid(start) || !Valid(end)) return;
    Select(ToPosition(start), ToPosition(end));
}

int TextAccessible::cursorPosition() const { return ToOffset(Caret()); }

void TextAccessible::setCursorPosition(int offset) {
    if (Valid(offset)) SetCaret(ToPosition(offset));
}

QString TextAccessible::text(int start, int end) const {
    // An end past the text is cut to its length, so asking for too much gives what there is. A
    // negative end falls below the start and gives nothing.
    end = std::min(end, characterCount());
    if (start < 0 || start > end) return {};
    return PlainText(Slice(ToPosition(start), ToPosition(end)));
}

// The offset of the text's end: "a", an emoji stored as a pair, and "b" have a length of 4 but
// count as 3 characters.
int TextAccessible::characterCount() const { return ToOffset(Length()); }

TextAccessible::Unit TextAccessible::UnitOf(QAccessible::TextBoundaryType type) {
    switch (type) {
        case QAccessible::CharBoundary:
            return Unit::Character;
        case QAccessible::WordBoundary:
            return Unit::Word;
        case QAccessible::SentenceBoundary:
            return Unit::Sentence;
        case QAccessible::LineBoundary:
            return Unit::Line;
        case QAccessible::ParagraphBoundary:
            return Unit::Paragraph;
        // The callers answer NoBoundary themselves before they come here, so the value returned
        // for it is only a fallback.
        case QAccessible::NoBoundary:
            break;
    }
    return Unit::Paragraph;
}

// Gives the unit around a position as a start and an end just past it, both in positions. The
// empty pair {length, length} means that no unit stands there, which textAfterOffset tests for.
std::pair<int, int> TextAccessible::UnitAt(int position, Unit unit) const {
    const int length = Length();
    if (length == 0) return {0, 0};
    position = std::clamp(position, 0, length);
    if (position > 0 && position < length) {
        // Inside a pair, the character is the pair.
        const QString around = Slice(position - 1, position + 1);
        if (IsPair(around, 0)) --position;
    }
    if (unit == Unit::Character) {
        // The caret may stand behind the last character, where there is no character to give.
        if (position == length) return {length, length};
        return {position, position + (IsPair(Slice(position, position + 2), 0) ? 2 : 1)};
    }
    Paragraph paragraph = ParagraphAt(position);
    if (position == length) {
        // After a final line break the caret stands on an empty line.
        if (paragraph.start == length) return {length, length};
        // For words, sentences, lines and paragraphs, the end of the text belongs to the last
        // unit, so the search looks from the position before it.
        --position;
    }
    const int inside = position - paragraph.start;
    std::vector<int> starts;
    switch (unit) {
        case Unit::Word:
            starts = ItemStarts(paragraph.text, QTextBoundaryFinder::Word);
            break;
        case Unit::Sentence:
            starts = ItemStarts(paragraph.text, QTextBoundaryFinder::Sentence);
            break;
        case Unit::Line:
            starts = LineStarts(paragraph);
            // The search below needs a first start at or before `inside`. A paragraph that has no
            // layout gives no lines, and is then treated as one line.
            if (starts.empty() || starts.front() != 0) starts.insert(starts.begin(), 0);
            break;
        default:
            starts = {0};
            break;
    }
    // Finds the first start beyond the position; the one before it begins the unit. In "Hello big
    // world" the words start at 0, 6 and 10: position 7 finds 10, so the unit is 6 to 10, "big "
    // with its blank. std::prev is valid because the list starts with 0 and `inside` is not
    // negative.
    const auto next = std::upper_bound(starts.begin(), starts.end(), inside);
    const int from = paragraph.start + *std::prev(next);
    const int to = next == starts.end() ? paragraph.End() : paragraph.start + *next;
    return {from, to};
}

// Turns a range of positions into the reply: the text, with both ends as offsets.
QString TextAccessible::Answer(std::pair<int, int> unit, int* start, int* end) const {
    *start = ToOffset(unit.first);
    *end = ToOffset(unit.second);
    return PlainText(Slice(unit.first, unit.second));
}

QString TextAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                                     int* end) const {
    *start = *end = -1;
    if (!Valid(offset)) return {};
    if (type == QAccessible::NoBoundary) return Answer({0, Length()}, start, end);
    // The whole text is the single unit when no boundary is asked for, so nothing lies before or
    // after it in the two methods below.
    return Answer(UnitAt(ToPosition(offset), UnitOf(type)), start, end);
}

QString TextAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                                         int* end) const {
    *start = *end = -1;
    if (!Valid(offset)) return {};
    if (type == QAccessible::NoBoundary) return Answer({0, 0}, start, end);
    const Unit unit = UnitOf(type);
    const int at = UnitAt(ToPosition(offset), unit).first;
    // Steps one position back from the start of the current unit, which lands in the unit before
    // it. With words starting at 0, 6 and 10, offset 7 gives start 6, and position 5 gives the
    // word from 0 to 6. In the first unit there is nothing before, and the answer is the empty
    // range at 0.
    return Answer(at == 0 ? std::pair{0, 0} : UnitAt(at - 1, unit), start, end);
}

QString TextAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                                        int* end) const {
    *start = *end = -1;
    if (!Valid(offset)) return {};
    const int length = Length();
    if (type == QAccessible::NoBoundary) return Answer({length, length}, start, end);
    const Unit unit = UnitOf(type);
    const auto at = UnitAt(ToPosition(offset), unit);
    // The end of one unit is the start of the next. At the end of the text the current unit may be
    // empty, and asking again from its end would return the same place, so the empty range at the
    // end is given.
    return Answer(
        at.second >= length || at.second == at.first ? std::pair{length, length} : UnitAt(at.second, unit),
        start, end);
}

QRect TextAccessible::characterRect(int offset) const {
    // The offset behind the last character is refused here, unlike in the caret's methods, as no
    // character stands there to measure.
    if (offset < 0 || offset >= characterCount()) return {};
    const auto [from, to] = UnitAt(ToPosition(offset), Unit::Character);
    return Extent(from, to);
}

int TextAccessible::offsetAtPoint(const QPoint& point) const { return ToOffset(PositionAt(point)); }

void TextAccessible::scrollToSubstring(int start, int /*end*/) {
    // The caret's line comes into view; a control never scrolls without it.
    if (Valid(start) && !MultiLine()) SetCaret(ToPosition(start));
}

QString TextAccessible::attributes(int offset, int* start, int* end) const {
    // One face and one colour for the whole text: one run from its start to
    // its end, never an empty one (a screen reader cuts the text it reads
    // by these runs).
    *start = *end = -1;
    if (!Valid(offset)) return {};
    *start = 0;
    *end = characterCount();
    const QFont font = widget()->font();
    // Describes the font actually found on the system, which can differ from the one the widget
    // asks for.
    const QFontInfo shown(font);
    QStringList attributes{
        QStringLiteral("font-family:") + shown.family(),
        QStringLiteral("font-size:") + QString::number(qRound(shown.pointSizeF())) + QStringLiteral("pt"),
        QStringLiteral("font-style:") +
            (shown.italic() ? QStringLiteral("italic") : QStringLiteral("normal")),
        QStringLiteral("color:") + Rgb(widget()->palette().color(QPalette::Text)),
        QStringLiteral("background-color:") + Rgb(widget()->palette().color(QPalette::Base)),
    };
    if (shown.bold()) attributes << QStringLiteral("font-weight:bold");
    return attributes.join(u';') + u';';
}

void TextAccessible::deleteText(int start, int end) { replaceText(start, end, {}); }

// An insertion is a replacement of an empty range, as a deletion is a replacement by empty text,
// so both share the checks in replaceText.
void TextAccessible::insertText(int offset, const QString& text) { replaceText(offset, offset, text); }

void TextAccessible::replaceText(int start, int end, const QString& text) {
    // The range is checked in offsets before anything is converted or changed. A reversed range is
    // refused, not swapped.
    if (ReadOnly() || !Valid(start) || !Valid(end) || start > end) return;
    Replace(ToPosition(start), ToPosition(end), text);
}

namespace {

// The input line: one paragraph on one line.
class LineAccessible : public TextAccessible {
public:
    explicit LineAccessible(QLineEdit* edit) : TextAccessible(edit) {}

    // Takes one off for each pair that starts before the position. With a pair at 1, position 3
    // becomes offset 2. A position inside the pair, 2, becomes 1, the offset of the pair itself.
    int ToOffset(int position) const override {
        const QString text = Edit().text();
        position = std::clamp(position, 0, static_cast<int>(text.size()));
        int pairs = 0;
        for (int i = 0; i < position; ++i)
            if (IsPair(text, i)) ++pairs, ++i;
        return position - pairs;
    }
    // Walks from the start, two units for a pair and one for anything else, and stops at the
    // text's end if the offset lies beyond it.
    int ToPosition(int offset) const override {
        const QString text = Edit().text();
        qsizetype at = 0;
        for (int i = 0; i < offset && at < text.size(); ++i) at += IsPair(text, at) ? 2 : 1;
        return static_cast<int>(at);
    }

protected:
    QLineEdit& Edit() const { return *static_cast<QLineEdit*>(widget()); }

    int Length() const override { return static_cast<int>(Edit().text().size()); }
    Paragraph ParagraphAt(int) const override { return {0, Edit().text(), false}; }
    QString Slice(int from, int to) const override { return Edit().text().mid(from, to - from); }
    std::vector<int> LineStarts(const Paragraph&) const override { return {0}; }

    QRect Extent(int from, int to) const override {
        // Laid out as the edit lays out its text, and placed by its caret,
        // which knows how far the text has scrolled.
        QTextLayout layout(Edit().displayText(), Edit().font());
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        if (!line.isValid()) return {};
        const QRect caret = Edit().inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // The caret's middle on the widget, less its distance into the text, is where the text
        // begins. With a caret rectangle at 28 of width 10 and a cursor 50 into the layout, the
        // text begins at -17: it has scrolled left.
        const qreal origin = caret.x() + caret.width() / 2 - line.cursorToX(Edit().cursorPosition());
        const int left = qRound(origin + line.cursorToX(from));
        const int right = qRound(origin + line.cursorToX(to));
        // In right-to-left text the end lies left of the start, hence the smaller edge and the
        // absolute width. The width is at least 1, so that the rectangle is never empty.
        const QRect local(std::min(left, right), caret.y(), std::max(1, std::abs(right - left)),
                          caret.height());
        return QRect(Edit().mapToGlobal(local.topLeft()), local.size());
    }
    int PositionAt(const QPoint& screen) const override {
        return Edit().cursorPositionAt(Edit().mapFromGlobal(screen));
    }
    int Caret() const override { return Edit().cursorPosition(); }
    void SetCaret(int position) override { Edit().setCursorPosition(position); }
    std::pair<int, int> Selected() const override {
        if (!Edit().hasSelectedText()) return {0, 0};
        return {Edit().selectionStart(), Edit().selectionEnd()};
    }
    void Select(int start, int end) override {
        if (start == end)
            Edit().setCursorPosition(start);
        else
            Edit().setSelection(start, end - start);
    }
    void Replace(int from, int to, const QString& text) override {
        // insert() replaces whatever is selected, so the range is selected first. For an empty
        // range, setting the cursor drops any earlier selection, which would otherwise be deleted.
        if (from == to)
            Edit().setCursorPosition(from);
        else
            Edit().setSelection(from, to - from);
        Edit().insert(text);
    }
    bool ReadOnly() const override { return Edit().isReadOnly(); }
    bool MultiLine() const override { return false; }
};

// A memo: a paragraph a line of its text, wrapped into lines on the
// screen. A transcript grows long, so nothing here reads the whole text
// back but the first question after a change far from its end.
class MemoAccessible : public TextAccessible {
public:
    explicit MemoAccessible(QPlainTextEdit* memo) : TextAccessible(memo) {
        // Each change to the document, whether typed or made by the program, drops what is
        // remembered about pairs from the changed paragraph on.
        QObject::connect(memo->document(), &QTextDocument::contentsChange, memo,
                         [this](int position, int, int) { Changed(position); });
    }

    int ToOffset(int position) const override {
        Index();
        // The pairs are sorted, so the number that start before the position is found by binary
        // search. That number is the difference between position and offset.
        const auto before = std::lower_bound(pairs_.begin(), pairs_.end(), position);
        return position - static_cast<int>(before - pairs_.begin());
    }
    int ToPosition(int offset) const override {
        Index();
        // The pair at index i is the character at offset pairs_[i] - i.
        std::size_t low = 0, high = pairs_.size();
        // Finds how many pairs lie before the offset and adds one unit for each. With one pair at
        // position 1, offset 2 has 1 < 2, so `low` becomes 1 and the position is 3; offset 1 stays
        // 1, the pair's start. The subtraction keeps the keys ascending, as two pairs start at
        // least 2 apart.
        while (low < high) {
            const std::size_t middle = (low + high) / 2;
            if (pairs_[middle] - static_cast<int>(middle) < offset)
                low = middle + 1;
            else
                high = middle;
        }
        return std::min(offset + static_cast<int>(low), Length());
    }
    void Changed(int position) override {
        // Known up to the start of the changed paragraph.
        const QTextBlock block = Memo().document()->findBlock(position);
        const int from = block.isValid() ? block.position() : 0;
        // A change beyond the part already read cannot make it wrong.
        if (from >= scanned_) return;
        // scanned_ goes back together with the pairs behind it. If only one of them changed, Index
        // would add pairs twice or leave some out.
        scanned_ = from;
        pairs_.erase(std::lower_bound(pairs_.begin(), pairs_.end(), from), pairs_.end());
    }

protected:
    QPlainTextEdit& Memo() const { return *static_cast<QPlainTextEdit*>(widget()); }
    QTextDocument& Document() const { return *Memo().document(); }

    // Qt counts a paragraph separator after the last paragraph too, which is not part of the text:
    // an empty document has a count of 1 and a length of 0.
    int Length() const override { return Document().characterCount() - 1; }
    Paragraph ParagraphAt(int position) const override {
        QTextBlock block = Document().findBlock(position);
        if (!block.isValid()) block = Document().lastBlock();
        return {block.position(), block.text(), block.next().isValid()};
    }
    QString Slice(int from, int to) const override {
        // Reads through a cursor of its own, which leaves the user's caret and selection alone and
        // copies only the range asked for. Paragraph breaks come back as Qt's separator character,
        // one unit each, so positions still match.
        QTextCursor cursor(&Document());
        cursor.setPosition(std::clamp(from, 0, Length()));
        cursor.setPosition(std::clamp(to, 0, Length()), QTextCursor::KeepAnchor);
        return cursor.selectedText();
    }
    QTextLayout* LaidOut(const QTextBlock& block) const {
        // The memo's layout is made on demand, so a paragraph that has not been shown may have no
        // lines until this asks for them.
        if (auto* layout = qobject_cast<QPlainTextDocumentLayout*>(Document().documentLayout()))
            layout->ensureBlockLayout(block);
        return block.layout();
    }
    std::vector<int> LineStarts(const Paragraph& paragraph) const override {
        const QTextBlock block = Document().findBlock(paragraph.start);
        QTextLayout* layout = LaidOut(block);
        std::vector<int> starts;
        // The starts are counted from the paragraph's beginning, as UnitAt expects.
        for (int i = 0; layout && i < layout->lineCount(); ++i)
            starts.push_back(layout->lineAt(i).textStart());
        return starts;
    }
    QRect Extent(int from, int to) const override {
        const QTextBlock block = Document().findBlock(from);
        QTextLayout* layout = LaidOut(block);
        if (!layout) return {};
        const QTextLine line = layout->lineForTextPosition(from - block.position());
        if (!line.isValid()) return {};
        // The caret's place at the character: its line's top and height, on
        // the screen wherever the memo has scrolled to.
        QTextCursor at(&Document());
        at.setPosition(from);
        const QRect caret = Memo().cursorRect(at);
        const int left = qRound(line.cursorToX(from - block.position()));
        // block.length() includes the separator, so the end is held at the last place in the
        // paragraph's text. A line break itself therefore gets the least width, 1.
        const int right =
            qRound(line.cursorToX(std::min(to, block.position() + block.length() - 1) - block.position()));
        const QPoint origin = Memo().viewport()->mapToGlobal(QPoint(0, 0));
        // The line measures from its own origin and the caret in the viewport, so their difference
        // at the same character carries the margin and the sideways scrolling.
        const int shift = caret.x() - left;
        return QRect(origin.x() + left + shift, origin.y() + caret.y(), std::max(1, right - left),
                     qRound(line.height()));
    }
    int PositionAt(const QPoint& screen) const override {
        return Memo().cursorForPosition(Memo().viewport()->mapFromGlobal(screen)).position();
    }
    int Caret() const override { return Memo().textCursor().position(); }
    void SetCaret(int position) override {
        QTextCursor cursor = Memo().textCursor();
        cursor.setPosition(position);
        Memo().setTextCursor(cursor);
    }
    std::pair<int, int> Selected() const override {
        const QTextCursor cursor = Memo().textCursor();
        if (!cursor.hasSelection()) return {0, 0};
        return {cursor.selectionStart(), cursor.selectionEnd()};
    }
    void Select(int start, int end) override {
        QTextCursor cursor = Memo().textCursor();
        // The first call sets the anchor and the second moves only the caret, which ends at `end`.
        // With equal ends nothing is selected.
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        Memo().setTextCursor(cursor);
    }
    void Replace(int from, int to, const QString& text) override {
        // Edits the document directly, so the range need not become the user's selection first.
        // Inserting over a selection replaces it.
        QTextCursor cursor(&Document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        cursor.insertText(text);
    }
    bool ReadOnly() const override { return Memo().isReadOnly(); }
    bool MultiLine() const override { return true; }

private:
    // The positions of the pairs that stand for one character each, known
    // up to scanned_: read on from there when asked.
    void Index() const {
        // Reads only from scanned_ to the end, so text added at the end of a long memo costs its
        // last paragraphs and not the whole. scanned_ is the start of a paragraph or the end of
        // the text as it was read, and so does not split a pair.
        const int length = Length();
        if (scanned_ >= length) return;
        const QString tail = Slice(scanned_, length);
        for (qsizetype i = 0; i < tail.size(); ++i)
            if (IsPair(tail, i)) pairs_.push_back(scanned_ + static_cast<int>(i++));
        scanned_ = length;
    }

    // Mutable because the const conversions fill them when first asked. pairs_ is ascending and
    // holds the first unit of each pair below scanned_.
    mutable std::vector<int> pairs_;
    mutable int scanned_ = 0;
};

}  // namespace

// Null for anything that is not a widget, lies outside a FormWindow, or is neither kind of edit.
// Otherwise each call makes a new object, which is not kept here and passes to the caller.
QAccessibleInterface* TextInterface(QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !dynamic_cast<FormWindow*>(widget->window())) return nullptr;
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return new LineAccessible(edit);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) return new MemoAccessible(memo);
    return nullptr;
}

}  // namespace forms::detail
