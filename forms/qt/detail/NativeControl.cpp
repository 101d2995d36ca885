#include "NativeControl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QHideEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QMoveEvent>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <exception>

namespace forms::detail {

QString ToQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQt(const QString& text) { return text.toUtf8().toStdString(); }

void ShowErrorBox(const std::string& message) {
    QMessageBox box(QMessageBox::Critical, ToQt(ApplicationTitle()), ToQt(message), QMessageBox::Ok);
    box.exec();
}

NativeControl::~NativeControl() { delete widget_.data(); }

// --- FormWindow

FormWindow::FormWindow() : client_(new QWidget(this)) {}

std::unique_ptr<NativeControl> MakeFormWindow() { return std::make_unique<NativeControl>(new FormWindow); }

std::string FormWindow::Caption() const { return FromQt(windowTitle()); }
void FormWindow::SetCaption(const std::string& caption) { setWindowTitle(ToQt(caption)); }

void FormWindow::SetBorder(TFormBorderStyle style, TBorderIcons icons) {
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (style == bsDialog) {
        // A fixed dialog frame carries the close box only.
        flags |= Qt::Dialog;
    } else {
        flags |= Qt::Window;
        if (icons & biSystemMenu) flags |= Qt::WindowSystemMenuHint;
        if (icons & biMinimize) flags |= Qt::WindowMinimizeButtonHint;
        // A single frame is fixed: no maximise, whatever the flags say.
    }
    setWindowFlags(flags);
}

void FormWindow::ShowActive() {
    show();
    raise();
    activateWindow();
}

void FormWindow::BeginModal(FormWindow* main) {
    setWindowModality(Qt::ApplicationModal);
    if (main && !windowHandle()) {
        // The window manager keeps a modal window above the main one.
        winId();
        windowHandle()->setTransientParent(main->windowHandle());
    }
}

void FormWindow::EndModal(FormWindow* main) {
    hide();
    setWindowModality(Qt::NonModal);
    if (main) main->activateWindow();
}

QMenuBar* FormWindow::CreateMenuBar() {
    if (!menuBar_) menuBar_ = new QMenuBar(this);
    return menuBar_;
}

int FormWindow::MenuBarHeight() const {
    if (!menuBar_ || menuBar_->isNativeMenuBar()) return 0;
    return menuBar_->sizeHint().height();
}

void FormWindow::SetClientSize(int width, int height) {
    clientWidth_ = width;
    clientHeight_ = height;
    Relayout();
}

void FormWindow::Relayout() {
    const int menuHeight = MenuBarHeight();
    if (menuBar_) menuBar_->setGeometry(0, 0, clientWidth_, menuHeight);
    client_->setGeometry(0, menuHeight, clientWidth_, clientHeight_);
    // A fixed size given before the first show keeps the window manager from
    // moving the frame away from the corner asked for.
    setFixedSize(clientWidth_, clientHeight_ + menuHeight);
}

QMargins FormWindow::FrameMargins() const {
    if (const QWindow* window = windowHandle(); window && !window->frameMargins().isNull())
        return window->frameMargins();
    // Never shown yet: the window manager frames the program's windows alike.
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other == this || !other->isVisible() || !other->windowHandle()) continue;
        if (const QMargins margins = other->windowHandle()->frameMargins(); !margins.isNull()) return margins;
    }
    return {};
}

QPoint FormWindow::Corner() const { return isVisible() ? pos() : hiddenCorner_; }

void FormWindow::MoveCorner(QPoint corner) {
    hiddenCorner_ = corner;
    cornerGiven_ = true;
    if (windowHandle() && !isVisible() && !hiddenFrame_.isNull()) {
        // Once hidden, the window has no frame for Qt, which would then put
        // the client where the frame belongs: place the client inside the
        // frame it will get back.
        setGeometry(QRect(corner + QPoint(hiddenFrame_.left(), hiddenFrame_.top()), size()));
        return;
    }
    move(corner);
}

void FormWindow::hideEvent(QHideEvent* event) {
    if (!event->spontaneous()) {
        hiddenCorner_ = pos();
        hiddenFrame_ = FrameMargins();
    }
    QWidget::hideEvent(event);
}

namespace {
// How long after showing, and how many times, a window manager's move is
// overruled.
constexpr qint64 kPlacingMilliseconds = 3000;
constexpr int kMostPlacements = 2;
}  // namespace

void FormWindow::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        placing_ = cornerGiven_;
        placements_ = 0;
        shownAt_.start();
    }
    QWidget::showEvent(event);
}

bool FormWindow::AskedFrameLeavesTheScreen() const {
    const QScreen* display = screen();
    return display && !display->virtualGeometry().contains(QRect(hiddenCorner_, frameGeometry().size()));
}

void FormWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (!placing_ || !event->spontaneous() || pos() == hiddenCorner_) return;
    if (shownAt_.elapsed() > kPlacingMilliseconds || placements_ >= kMostPlacements) {
        placing_ = false;
        return;
    }
    // Only a frame asked for partly off the screen is pushed back by a window
    // manager as it maps the window; the corner the handlers set is where the
    // frame belongs all the same. Any other move (the person's) stays.
    if (!AskedFrameLeavesTheScreen()) return;
    ++placements_;
    move(hiddenCorner_);
}

void FormWindow::closeEvent(QCloseEvent* event) {
    // The form decides how it closes (hide, end the modal showing, or end
    // the program); Qt must not close the window on its own.
    event->ignore();
    if (onCloseRequest) Dispatch(onCloseRequest);
}

// --- EditWidget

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
    // Every way in but a click selects the whole text. Coming back from a
    // popup (the context menu) must not, or Paste would replace everything.
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason) selectAll();
}

// --- MemoWidget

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

// --- ButtonWidget

ButtonWidget::ButtonWidget(QWidget* parent) : QPushButton(parent) {
    // Enter or Space on the focused button clicks it; it is never the
    // window's default button.
    setAutoDefault(true);
    setDefault(false);
}

// --- BevelWidget

BevelWidget::BevelWidget(QWidget* parent) : QWidget(parent) {}

void BevelWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    const int right = width() - 1, bottom = height() - 1;
    if (height() <= 1) {
        painter.setPen(shadow);
        painter.drawLine(0, 0, right, 0);
        return;
    }
    painter.setPen(shadow);
    painter.drawLine(0, 0, right, 0);
    painter.drawLine(0, 0, 0, bottom);
    painter.setPen(light);
    painter.drawLine(right, 0, right, bottom);
    painter.drawLine(0, bottom, right, bottom);
}

}  // namespace forms::detail
