#include "Edit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>

#ifdef Q_OS_UNIX
#include <sys/mman.h>
#endif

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
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QString FilterTyped(const QString& typed);
    bool RoomFor(const QString& incoming) const;
    void GuardedPaste();
    void PassKey(QKeyEvent* event);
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

namespace {
// What Qt spends on a line while it takes it in and lays it out (its undo
// steps, the layout's arrays, the glyphs), measured at some 90 bytes a
// character, and the transcript's copy after a say some 35 more: twice
// their sum is asked for before a long insertion is let in.
constexpr std::size_t kBytesPerCharacter = 256;
// Below this length there is always room.
constexpr qsizetype kAlwaysRoom = 4096;

// Whether so much memory could be had now: asked for and given back
// untouched, so it costs nothing. Qt lays text out without checking its
// allocations, so a line it cannot hold would end the program in the
// middle of a paint; asked here first, it is refused whole instead.
bool MemoryCouldBeHad(std::size_t bytes) {
#ifdef Q_OS_UNIX
    void* trial = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (trial == MAP_FAILED) return false;
    ::munmap(trial, bytes);
    return true;
#else
    return std::unique_ptr<char[]>(new (std::nothrow) char[bytes]) != nullptr;
#endif
}
}  // namespace

bool EditWidget::RoomFor(const QString& incoming) const {
    const qsizetype length = text().size() - selectedText().size() + incoming.size();
    if (length <= kAlwaysRoom) return true;
    if (static_cast<std::size_t>(length) > SIZE_MAX / kBytesPerCharacter) return false;
    return MemoryCouldBeHad(static_cast<std::size_t>(length) * kBytesPerCharacter);
}

// A paste that cannot be held leaves the line as it was, with the beep the
// platform gives for input it refuses.
void EditWidget::GuardedPaste() {
    if (isReadOnly()) return;
    if (RoomFor(QGuiApplication::clipboard()->text()))
        paste();
    else
        QApplication::beep();
}

void EditWidget::PassKey(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
        // Ctrl+Shift+Insert pastes the X selection.
        const bool selection = event->key() == Qt::Key_Insert &&
                               event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                               QGuiApplication::clipboard()->supportsSelection();
        if (!RoomFor(QGuiApplication::clipboard()->text(selection ? QClipboard::Selection
                                                                  : QClipboard::Clipboard))) {
            QApplication::beep();
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

namespace {
// Qt names the Paste of its menu only in later versions; before that it is
// known by its text, which Qt makes of its own translated word and the
// key's name after a tab.
QAction* PasteActionOf(const QMenu& menu) {
    const QString word = QLineEdit::tr("&Paste");
    for (QAction* action : menu.actions()) {
        const QString text = action->text();
        if (action->objectName() == QLatin1String("edit-paste") || text == word ||
            text.startsWith(word + QLatin1Char('\t')))
            return action;
    }
    return nullptr;
}
}  // namespace

void EditWidget::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    if (!menu) return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Qt's own menu, its Paste asking first.
    if (QAction* pasteAction = PasteActionOf(*menu)) {
        pasteAction->disconnect(this);
        connect(pasteAction, &QAction::triggered, this, [this] { GuardedPaste(); });
    }
    menu->popup(event->globalPos());
}

void EditWidget::mouseReleaseEvent(QMouseEvent* event) {
    // The X selection, pasted by the middle button.
    if (event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection() &&
        !RoomFor(QGuiApplication::clipboard()->text(QClipboard::Selection))) {
        QApplication::beep();
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void EditWidget::dropEvent(QDropEvent* event) {
    if (event->mimeData() && !RoomFor(event->mimeData()->text())) {
        QApplication::beep();
        event->ignore();
        return;
    }
    QLineEdit::dropEvent(event);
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
        PassKey(event);
        return;
    }
    const QPointer<EditWidget> alive(this);
    const QString kept = FilterTyped(typed);
    if (!alive) return;
    if (kept == typed) {
        PassKey(event);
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
    if (!RoomFor(commit)) {
        QApplication::beep();
        event->accept();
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
