#include "Memo.h"

#include <QKeyEvent>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "Form.h"
#include "detail/Announce.h"
#include "qt/detail/FormWindow.h"

namespace forms {

namespace detail {

namespace {
// The memo's lines each end with a line break, so an append leaves the new
// empty last line just outside the change the document reports. Qt then
// takes the change for one in the middle and repaints the whole memo; with
// that line counted in, it repaints only the lines that changed, as it does
// for its own appends.
class MemoLayout : public QPlainTextDocumentLayout {
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override {
        const QTextBlock last = document()->lastBlock();
        if (last.length() == 1 && from + charsRemoved + charsAdded == last.position()) ++charsAdded;
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
    }
};

// Qt repaints a scroll bar at every change of its range, step or value, and
// the style's gradients are drawn by Qt's helper threads: each append would
// hand them work even where the bar looks as it did (a transcript shorter
// than the memo, or so long that two lines move the slider by no pixel).
// The bar repaints when what it shows changes, looked at once the changes
// of the moment are done: an append passes through states that the scroll
// to the new end undoes.
class MemoScrollBar : public QScrollBar {
public:
    MemoScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

protected:
    void sliderChange(SliderChange change) override {
        // A drag or a held arrow is followed at once.
        if (change == SliderOrientationChange || isSliderDown() || repeatAction() != SliderNoAction) {
            QScrollBar::sliderChange(change);
            return;
        }
        if (lookPending_) return;
        lookPending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                lookPending_ = false;
                if (Look() != painted_) update();
            },
            Qt::QueuedConnection);
    }
    void paintEvent(QPaintEvent* event) override {
        painted_ = Look();
        QScrollBar::paintEvent(event);
    }

private:
    // What a style draws from besides the bar's size and state, which reach
    // it by other events: the slider's place, and which ends it stands at.
    struct Shown {
        QRect slider;
        bool atStart = false;
        bool atEnd = false;
        bool operator==(const Shown&) const = default;
    };
    Shown Look() const {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
                value() == minimum(), value() == maximum()};
    }
    Shown painted_;
    bool lookPending_ = false;
};
}  // namespace

class MemoWidget : public QPlainTextEdit {
public:
    explicit MemoWidget(QWidget* parent);

    // Appends one line as a multi-line edit does: on a line of its own at the
    // end, followed by a line break, and scrolled into view. Never reads the
    // text back, so the cost does not grow with the memo.
    void AppendLine(const QString& line);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool showPending_ = false;
};

MemoWidget::MemoWidget(QWidget* parent) : QPlainTextEdit(parent) {
    auto* text = new QTextDocument(this);
    // As the memo's own first document has it: its text in the memo's font.
    text->setDefaultFont(font());
    text->setDocumentLayout(new MemoLayout(text));
    setDocument(text);
    setVerticalScrollBar(new MemoScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new MemoScrollBar(Qt::Horizontal, this));
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Long words break too, so no line is ever wider than the memo.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void MemoWidget::keyPressEvent(QKeyEvent* event) {
    // Tab and Shift+Tab move the focus on, never into the text: with no
    // other control in the window to move to, they do nothing at all.
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MemoWidget::AppendLine(const QString& line) {
    // Lines appended together are scrolled into view together, once the
    // changes of the moment are done: each scroll moves the memo's picture
    // and draws the lines it brings in, so a say scrolled at each of its
    // lines paid that twice. Asked for before the text changes, so that the
    // scroll bar looks at itself after the scroll, not in between.
    if (!showPending_) {
        showPending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                showPending_ = false;
                ensureCursorVisible();
            },
            Qt::QueuedConnection);
    }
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
    // A caret already at the end was carried along by the insert; placed
    // again, it would only tell everyone so once more, at some cost.
    const QTextCursor caret = textCursor();
    if (caret.position() != cursor.position() || caret.hasSelection()) setTextCursor(cursor);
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
    // A wrapping memo never needs the horizontal bar.
    Widget(*this).setVerticalScrollBarPolicy(policy(value == ssVertical));
    Widget(*this).setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
