#include "Edit.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <climits>
#include <functional>

#include "Form.h"
#include "qt/detail/FormWindow.h"

namespace forms {

namespace detail {

class EditWidget : public QLineEdit {
public:
    explicit EditWidget(QWidget* parent);

    // Sees every typed character first and may change it or cancel it (0).
    std::function<void(Char&)> onKeyPress;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QString FilterTyped(const QString& typed);
};

namespace {
bool IsLineBreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}
}  // namespace

EditWidget::EditWidget(QWidget* parent) : QLineEdit(parent) {
    // No length limit, where Qt's default would cut at 32767 characters.
    setMaxLength(INT_MAX);
    // Qt's line edit keeps the line breaks of pasted or dropped text; a
    // single line must not, or one say would put more than one line into a
    // transcript. Each break (CR LF counting as one) becomes a blank.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (std::none_of(text.begin(), text.end(), IsLineBreak)) return;
        QString single;
        single.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (!IsLineBreak(text[i])) {
                single += text[i];
                continue;
            }
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            single += u' ';
        }
        const qsizetype cursor = cursorPosition() - (text.size() - single.size());
        setText(single);
        setCursorPosition(static_cast<int>(std::clamp<qsizetype>(cursor, 0, single.size())));
    });
}

QString EditWidget::FilterTyped(const QString& typed) {
    if (!onKeyPress) return typed;
    QString kept;
    for (const char32_t character : typed.toUcs4()) {
        Char key = character;
        Dispatch([&] { onKeyPress(key); });
        if (key != 0) kept += QString::fromUcs4(&key, 1);
    }
    return kept;
}

namespace {
int KeyFor(Char key) {
    switch (key) {
        case 8:
            return Qt::Key_Backspace;
        case 9:
            return Qt::Key_Tab;
        case 13:
            return Qt::Key_Return;
        case 27:
            return Qt::Key_Escape;
        default:
            return Qt::Key_unknown;
    }
}
}  // namespace

void EditWidget::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    if (typed.isEmpty()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QPointer<EditWidget> alive(this);
    const QString kept = FilterTyped(typed);
    if (!alive) return;
    if (kept == typed) {
        QLineEdit::keyPressEvent(event);
    } else if (!kept.isEmpty()) {
        const auto first = kept.toUcs4();
        // The handler put another character in: it goes in as plain typing.
        QKeyEvent changed(event->type(), first.size() == 1 ? KeyFor(first.front()) : Qt::Key_unknown,
                          event->modifiers() & ~(Qt::ControlModifier | Qt::AltModifier), kept);
        QLineEdit::keyPressEvent(&changed);
    }
}

void EditWidget::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    if (commit.isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    const QPointer<EditWidget> alive(this);
    const QString kept = FilterTyped(commit);
    if (!alive) return;
    if (kept == commit) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent changed(event->preeditString(), event->attributes());
    changed.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&changed);
}

void EditWidget::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Coming in from another control selects the whole text, but not by a
    // click. The menu bar and the context menu are not controls: when they
    // hand the focus back, or a menu's item gives it to the edit that had it,
    // the unfinished line stays as it was (else the next key replaces it).
    const auto* form = dynamic_cast<const FormWindow*>(window());
    const bool fromAnotherControl = !form || form->LastFocusedControl() != this;
    if (fromAnotherControl && event->reason() != Qt::MouseFocusReason &&
        event->reason() != Qt::PopupFocusReason)
        selectAll();
}

}  // namespace detail

namespace {
detail::EditWidget& Widget(const TEdit& edit) {
    return static_cast<detail::EditWidget&>(edit.Native().Widget());
}
}  // namespace

TEdit::TEdit(TForm& owner)
    : TWinControl(std::make_unique<detail::NativeControl>(new detail::EditWidget(owner.Window().Client()))) {
    Widget(*this).onKeyPress = [this](Char& key) {
        if (OnKeyPress) OnKeyPress(this, key);
    };
}

std::string TEdit::GetText() const { return detail::FromQt(Widget(*this).text()); }
void TEdit::SetText(std::string value) { Widget(*this).setText(detail::ToQt(value)); }

}  // namespace forms
