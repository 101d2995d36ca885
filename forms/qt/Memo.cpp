#include "Memo.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "Form.h"
#include "detail/Announce.h"
#include "qt/detail/FormWindow.h"

namespace forms {

namespace detail {

class MemoWidget : public QPlainTextEdit {
public:
    explicit MemoWidget(QWidget* parent);

    // Appends one line as a multi-line edit does: on a line of its own at the
    // end, followed by a line break, and scrolled into view. Never reads the
    // text back, so the cost does not grow with the memo.
    void AppendLine(const QString& line);
};

MemoWidget::MemoWidget(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Long words break too, so no line is ever wider than the memo.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void MemoWidget::AppendLine(const QString& line) {
    QTextDocument* doc = document();
    // The last block is empty exactly when the memo is empty or its text ends
    // with a line break: an O(1) question, unlike reading the text back.
    const bool atLineStart = doc->lastBlock().length() == 1;
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    // Programmatic appends stay out of the undo history, which would
    // otherwise hold a second copy of the whole transcript.
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    if (atLineStart)
        cursor.insertText(line + QLatin1Char('\n'));
    else
        cursor.insertText(QLatin1Char('\n') + line);
    doc->setUndoRedoEnabled(undo);
    setTextCursor(cursor);
    ensureCursorVisible();
}

}  // namespace detail

namespace {
detail::MemoWidget& Widget(const TMemo& memo) {
    return static_cast<detail::MemoWidget&>(memo.Native().Widget());
}
}  // namespace

TMemo::TMemo(TForm& owner, TScrollStyle scrollBars)
    : TWinControl(std::make_unique<detail::NativeControl>(new detail::MemoWidget(owner.Window().Client()))) {
    SetScrollBars(scrollBars);
}

void TMemo::SetScrollBars(TScrollStyle value) {
    auto policy = [](bool on) { return on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff; };
    // A wrapping memo never needs the horizontal bar; it is only shown when asked.
    Widget(*this).setVerticalScrollBarPolicy(policy(value == ssVertical || value == ssBoth));
    Widget(*this).setHorizontalScrollBarPolicy(policy(value == ssHorizontal || value == ssBoth));
}

void TStrings::Clear() { Widget(memo_).clear(); }

void TStrings::Add(const std::string& line) {
    Widget(memo_).AppendLine(detail::ToQt(line));
    if (memo_.AnnouncesAppends()) detail::NoteAppended(memo_, line);
}

std::string TStrings::GetText() const { return detail::FromQt(Widget(memo_).toPlainText()); }

std::size_t TStrings::Count() const {
    const QTextDocument* doc = Widget(memo_).document();
    if (doc->isEmpty()) return 0;
    const auto blocks = static_cast<std::size_t>(doc->blockCount());
    return doc->lastBlock().length() == 1 ? blocks - 1 : blocks;
}

}  // namespace forms
