// The layer's promises on the Qt inside: input through the window system's
// interface, as the platform delivers it, so that modality and focus apply;
// reading back through the widgets.
#include "Driver.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include "QtTestSupport.h"
#include "qt/detail/TestAccess.h"

namespace tarabon::test::drive {

namespace {

Qt::KeyboardModifiers QtModifiers(unsigned modifiers) {
    Qt::KeyboardModifiers qt = Qt::NoModifier;
    if (modifiers & Shift) qt |= Qt::ShiftModifier;
    if (modifiers & Control) qt |= Qt::ControlModifier;
    if (modifiers & Alt) qt |= Qt::AltModifier;
    return qt;
}

QString ToQt(const std::string& text) { return QString::fromStdString(text); }
std::string FromQt(const QString& text) { return text.toStdString(); }

// The letter after "&", as the key a Russian keyboard sends for it
// (the capital's code) and the text it types (the small letter).
std::pair<Qt::Key, QString> MnemonicOf(const forms::TMenuItem& item) {
    const QString caption = forms::detail::ActionOf(item)->text();
    const qsizetype amp = caption.indexOf(u'&');
    const char16_t letter = caption.at(amp + 1).unicode();
    const bool small = letter >= u'а' && letter <= u'я';
    const char16_t capital = small ? static_cast<char16_t>(letter - 0x20) : letter;
    const char16_t typed = small ? letter : static_cast<char16_t>(letter + 0x20);
    return {static_cast<Qt::Key>(capital), QString(QChar(typed))};
}

}  // namespace

void Settle() { test::Settle(); }
bool Eventually(const std::function<bool()>& condition) { return WaitFor(condition, 2000); }
void Activate(const forms::TForm& form) { test::Activate(form); }

void Press(Key key, unsigned modifiers) {
    if (key == Key::Tab && (modifiers & Shift)) {
        test::Press(Qt::Key_Backtab, QtModifiers(modifiers));
        return;
    }
    Qt::KeyboardModifiers qt = QtModifiers(modifiers);
    Qt::Key code = Qt::Key_unknown;
    switch (key) {
        case Key::Return:
            code = Qt::Key_Return;
            break;
        case Key::KeypadEnter:
            code = Qt::Key_Enter;
            qt |= Qt::KeypadModifier;
            break;
        case Key::Space:
            code = Qt::Key_Space;
            break;
        case Key::Escape:
            code = Qt::Key_Escape;
            break;
        case Key::Tab:
            code = Qt::Key_Tab;
            break;
        case Key::End:
            code = Qt::Key_End;
            break;
        case Key::LetterA:
            code = Qt::Key_A;
            break;
        case Key::F4:
            code = Qt::Key_F4;
            break;
    }
    test::Press(code, qt);
}

void Type(const std::u32string& text) { test::Type(QString::fromStdU32String(text)); }

void Click(const forms::TControl& control) { test::Click(control); }

// The close box is the window manager's: what reaches the program is a
// request to close.
void CloseBox(const forms::TForm& form) { test::CloseBox(WindowOf(form)); }

void ChooseFromMenu(const forms::TMenuItem& entry, const forms::TMenuItem& item) {
    const auto [key, text] = MnemonicOf(entry);
    QTest::sendKeyEvent(QTest::Click, ActiveWindow(), key, text, Qt::AltModifier);
    Settle();
    if (!qobject_cast<QMenu*>(QApplication::activePopupWidget())) return;  // the caller sees no handler run
    test::Type(MnemonicOf(item).second);
}

void WhenModal(std::function<void()> inside) {
    test::WhenModal([inside = std::move(inside)](QWidget*) { inside(); });
}

ErrorBox ReadErrorBoxAfter(const std::function<void()>& trigger) {
    ErrorBox read;
    test::WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) return;
        read.seen = true;
        read.caption = FromQt(box->windowTitle());
        read.text = FromQt(box->text());
        read.errorIcon = box->icon() == QMessageBox::Critical;
        box->button(QMessageBox::Ok)->click();
    });
    trigger();
    Settle();
    return read;
}

// A window manager hands the activation on a moment after it is asked.
bool WindowManagerDecidesActivation() { return test::WindowManagerDecidesActivation(); }

bool IsActive(const forms::TForm& form) {
    return WaitFor([&] { return QApplication::activeWindow() == WidgetOf(form); }, 2000);
}

Rect FrameOf(const forms::TForm& form) {
    const QRect r = WidgetOf(form)->frameGeometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

Rect ClientOf(const forms::TForm& form) {
    const QWidget* client = forms::detail::ClientOf(form);
    const QPoint at = client->mapToGlobal(QPoint(0, 0));
    return {at.x(), at.y(), client->width(), client->height()};
}

int MenuBarHeightOf(const forms::TForm& form) { return forms::detail::MenuBarHeightOf(form); }

Margins CountedFrameOf(const forms::TForm&) { return {3, 18, 3, 3}; }

Rect BoundsOf(const forms::TControl& control) {
    const QRect r = WidgetOf(control)->geometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

Frame FrameKindOf(const forms::TForm& form) {
    const QWidget* window = WidgetOf(form);
    const Qt::WindowFlags flags = window->windowFlags();
    return {.dialog = window->windowType() == Qt::Dialog,
            .resizable = window->minimumSize() != window->maximumSize(),
            .minimiseBox = flags.testFlag(Qt::WindowMinimizeButtonHint),
            .maximiseBox = flags.testFlag(Qt::WindowMaximizeButtonHint),
            .closeBox = flags.testFlag(Qt::WindowCloseButtonHint)};
}

Face FaceOf(const forms::TControl& control) {
    const QFont font = WidgetOf(control)->font();
    return {FromQt(font.families().value(0)), font.pixelSize()};
}

std::string ShownFaceFor(const std::string& family) { return family; }

int TextWidthIn(const forms::TControl& control, const std::string& text) {
    return QFontMetrics(WidgetOf(control)->font()).horizontalAdvance(ToQt(text));
}

std::pair<std::size_t, std::size_t> SelectionOf(const forms::TWinControl& control) {
    QWidget* widget = WidgetOf(control);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        if (!edit->hasSelectedText()) {
            const auto at = static_cast<std::size_t>(edit->cursorPosition());
            return {at, at};
        }
        return {static_cast<std::size_t>(edit->selectionStart()),
                static_cast<std::size_t>(edit->selectionEnd())};
    }
    const QTextCursor cursor = static_cast<QPlainTextEdit*>(widget)->textCursor();
    return {static_cast<std::size_t>(cursor.selectionStart()),
            static_cast<std::size_t>(cursor.selectionEnd())};
}

std::size_t LengthOf(const forms::TWinControl& control) {
    QWidget* widget = WidgetOf(control);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return static_cast<std::size_t>(edit->text().size());
    return static_cast<std::size_t>(static_cast<QPlainTextEdit*>(widget)->document()->characterCount() - 1);
}

namespace {
QPlainTextEdit* MemoWidget(const forms::TMemo& memo) { return static_cast<QPlainTextEdit*>(WidgetOf(memo)); }
}  // namespace

bool LastLineInView(const forms::TMemo& memo) {
    QPlainTextEdit* widget = MemoWidget(memo);
    QTextCursor end(widget->document());
    end.movePosition(QTextCursor::End);
    return widget->viewport()->rect().contains(widget->cursorRect(end));
}

int RowsOf(const forms::TMemo& memo) {
    int rows = 0;
    for (QTextBlock block = MemoWidget(memo)->document()->begin(); block.isValid(); block = block.next())
        rows += block.layout() ? block.layout()->lineCount() : 0;
    return rows;
}

bool ScrollsSideways(const forms::TMemo& memo) {
    const QScrollBar* bar = MemoWidget(memo)->horizontalScrollBar();
    return bar->isVisible() || bar->maximum() > 0;
}

bool HasVerticalScrollBar(const forms::TMemo& memo) {
    return MemoWidget(memo)->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
}

std::string ShownCaption(const forms::TMenuItem& item) {
    return FromQt(forms::detail::ActionOf(item)->text());
}

}  // namespace tarabon::test::drive
