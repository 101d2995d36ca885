#include "FormWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHideEvent>
#include <QMenuBar>
#include <QMoveEvent>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

namespace forms::detail {

FormWindow::FormWindow() : client_(new QWidget(this)) {
    // Told after the focus events, so a control's own focus event still sees
    // which control held the focus before it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now->window() == this && client_->isAncestorOf(now)) lastFocused_ = now;
    });
}

std::unique_ptr<NativeControl> MakeFormWindow() { return std::make_unique<NativeControl>(new FormWindow); }

FormWindow& WindowOf(const NativeControl& native) { return static_cast<FormWindow&>(native.Widget()); }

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

bool BlockedByModal(const QWidget* inside) {
    // A menu is a window of its own: the form is the one that holds its bar.
    while (inside && !dynamic_cast<const FormWindow*>(inside)) inside = inside->parentWidget();
    const QWidget* modal = QApplication::activeModalWidget();
    return inside && modal && modal != inside;
}

}  // namespace forms::detail
