#include "qt/detail/FormWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHideEvent>
#include <QMenuBar>
#include <QMoveEvent>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QWindow>
#include <algorithm>
#include <optional>

#include "qt/linux/CaptionBar.h"
#include "qt/linux/MenuBarKeys.h"
#include "qt/linux/ScreenPixels.h"
#include "qt/linux/WindowManager.h"

namespace forms::detail {

void CloseOnAltF4(QWidget* window) {
    // Where no window manager or compositor takes Alt+F4 for itself (none on
    // X, weston on Wayland), it reaches the program, which closes the active
    // window itself as the close box would: the form's close event decides.
    // Only the active window's shortcut answers, so a blocked one never does.
    auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), window);
    QObject::connect(shortcut, &QShortcut::activated, window, [window] { window->close(); });
}

FormWindow::FormWindow() : client_(new QWidget(this)) {
    CloseOnAltF4(this);
    // Told after the focus events, so a control's own focus event still sees
    // which control held the focus before it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now->window() == this && client_->isAncestorOf(now)) lastFocused_ = now;
    });
}

std::unique_ptr<NativeControl> MakeFormWindow() { return std::make_unique<NativeControl>(new FormWindow); }

FormWindow& WindowOf(const NativeControl& native) { return static_cast<FormWindow&>(native.Widget()); }

std::string FormWindow::Caption() const { return FromQt(windowTitle()); }
void FormWindow::SetCaption(const std::string& caption) {
    setWindowTitle(ToQt(caption));
    if (captionBar_) captionBar_->SetCaption(windowTitle());
}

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
    if (DrawsOwnCaptionBar()) {
        // The frame is the form's own, drawn without Qt's maximise button.
        // (Qt drops the frameless flag beside any button's.)
        flags = (style == bsDialog ? Qt::Dialog : Qt::Window) | Qt::FramelessWindowHint;
        if (!captionBar_) captionBar_ = new CaptionBar(this);
        captionBar_->SetCaption(windowTitle());
        captionBar_->SetMinimizeBox(style != bsDialog && (icons & biMinimize));
    }
    setWindowFlags(flags);
    Relayout();
    minimizeBox_ = style != bsDialog && (icons & biMinimize);
    windowMenu_ = style != bsDialog && (icons & biSystemMenu);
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
    if (!menuBar_) {
        menuBar_ = new QMenuBar(this);
        WatchMenuBarKeys();
    }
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
    // The caption bar and the border are the form's own where it draws its
    // frame itself, inside the window; elsewhere the window manager's.
    const int border = DrawnBorder();
    const int top = border + (captionBar_ ? CaptionBar::kHeight : 0);
    const int menuHeight = MenuBarHeight();
    if (captionBar_) captionBar_->setGeometry(border, border, clientWidth_, CaptionBar::kHeight);
    if (menuBar_) menuBar_->setGeometry(border, top, clientWidth_, menuHeight);
    client_->setGeometry(border, top + menuHeight, clientWidth_, clientHeight_);
    // A fixed size given before the first show keeps the window manager from
    // moving the frame away from the corner asked for.
    setFixedSize(clientWidth_ + 2 * border, top + menuHeight + clientHeight_ + border);
}

int FormWindow::DrawnBorder() const { return captionBar_ ? CaptionBar::kBorder : 0; }

void FormWindow::paintEvent(QPaintEvent* event) {
    if (captionBar_)
        CaptionBar::PaintBorder(this);
    else
        QWidget::paintEvent(event);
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

QPoint FormWindow::Corner() const {
    if (!isVisible()) return hiddenCorner_;
    // Qt's own place is the one last asked for until the window system
    // reports another, so that a corner set is the corner read back at
    // once; scaled, the layer keeps that place itself.
    return AnyScreenScaled() ? knownCorner_ : pos();
}

QPoint FormWindow::ShownCorner() const {
    if (AnyScreenScaled())
        if (const std::optional<QRect> frame = FrameInScreenPixels(this))
            return FromScreenPixels(frame->topLeft());
    return pos();
}

void FormWindow::MoveCorner(QPoint corner) {
    hiddenCorner_ = corner;
    knownCorner_ = corner;
    cornerGiven_ = true;
    if (windowHandle() && !isVisible() && !hiddenFrame_.isNull()) {
        if (AnyScreenScaled() && TellsScreenPixels()) {
            // Scaled, Qt turns the client's place into the screen's pixels
            // with the frame's widths each rounded: a pixel off, and not the
            // same pixel every showing. The frame's corner is asked for
            // itself and the widget told the same place, so that Qt, showing
            // the window, finds nothing to move; as it shows, the frame is
            // put to the screen's pixel (showEvent).
            setGeometry(QRect(corner, size()));
            windowHandle()->setFramePosition(corner);
            return;
        }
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
        hiddenCorner_ = ShownCorner();
        hiddenFrame_ = FrameMargins();
    }
    QWidget::hideEvent(event);
}

namespace {
// How long after showing a window manager's move is overruled, and how
// many requests it is sent at most: where it puts the frame elsewhere all
// the same, that is its rule, and asking again would only fight it.
constexpr qint64 kPlacingMilliseconds = 1000;
constexpr int kMostPlacements = 2;
}  // namespace

void FormWindow::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        placing_ = cornerGiven_;
        placements_ = 0;
        knownCorner_ = hiddenCorner_;
        shownAt_.start();
        // Before the window is mapped, when window managers read them.
        SetFrameFunctions(this, minimizeBox_, windowMenu_);
        // Scaled, Qt has turned the place into the pixels of the screen the
        // window was last on, which is not always the one it is to show on:
        // put to the pixel there, at that screen's scale.
        if (cornerGiven_ && !hiddenFrame_.isNull() && AnyScreenScaled())
            PlaceInScreenPixels(this, ToScreenPixels(hiddenCorner_), size() * ScaleAt(hiddenCorner_));
    }
    QWidget::showEvent(event);
}

bool FormWindow::PushedOntoTheScreen() const {
    const QScreen* display = screen();
    if (!display) return false;
    // A window manager that tiles the window gives it another size: the
    // tile's place is the window manager's to choose, not a push.
    if (size() != minimumSize()) return false;
    QRect screenArea = display->virtualGeometry();
    QRect asked(hiddenCorner_, frameGeometry().size());
    QPoint corner = pos();
    // Scaled, in the screen's pixels, where a second screen of another
    // scale lies where Qt's pixels do not say.
    const std::optional<QRect> frame = AnyScreenScaled() ? FrameInScreenPixels(this) : std::nullopt;
    if (frame) {
        screenArea = ScreensInScreenPixels();
        asked = QRect(ToScreenPixels(hiddenCorner_), frame->size());
        corner = frame->topLeft();
    }
    if (screenArea.contains(asked)) return false;
    // On each side the frame now lies between the corner asked for and that
    // corner brought onto the screen, and on a side where the asked frame
    // was on the screen it has not moved. A person's drag ends elsewhere.
    auto pushed = [](int wanted, int now, int low, int high) {
        const int onScreen = std::clamp(wanted, low, std::max(low, high));
        return std::min(wanted, onScreen) <= now && now <= std::max(wanted, onScreen);
    };
    return pushed(asked.x(), corner.x(), screenArea.left(), screenArea.right() + 1 - asked.width()) &&
           pushed(asked.y(), corner.y(), screenArea.top(), screenArea.bottom() + 1 - asked.height());
}

bool FormWindow::FrameWhereTheClientWasAsked() const {
    // Shown again, the client was asked for inside the frame it had (see
    // MoveCorner); a window manager that puts the frame, not the client,
    // there (i3) misses the corner by the frame's width.
    return !hiddenFrame_.isNull() &&
           ShownCorner() == hiddenCorner_ + QPoint(hiddenFrame_.left(), hiddenFrame_.top());
}

void FormWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (event->spontaneous()) knownCorner_ = ShownCorner();
    if (!placing_ || !event->spontaneous() || ShownCorner() == hiddenCorner_) return;
    if (shownAt_.elapsed() > kPlacingMilliseconds || placements_ >= kMostPlacements) {
        placing_ = false;
        return;
    }
    // A window manager may push a frame asked for partly off the screen
    // onto it as it maps the window; the corner the handlers set is where
    // the frame belongs all the same. Only such a push is undone, never the
    // person's move or a tiling window manager's, and only by asking the
    // window manager as a pager would: where it refuses, the window stays
    // where it put it, and the layer's idea of where that is stays true.
    QPoint corner = hiddenCorner_;
    if (placements_ == 0) {
        if (!PushedOntoTheScreen() && !FrameWhereTheClientWasAsked()) return;
    } else {
        // The answer to the corner asked. A window manager that reads the
        // request as the client's corner (i3) misses by the frame: asked
        // once more, made up for. Anything else is its rule, or the person.
        const QMargins frame = FrameMargins();
        if (ShownCorner() != askedCorner_ - QPoint(frame.left(), frame.top())) {
            placing_ = false;
            return;
        }
        corner = askedCorner_ + QPoint(frame.left(), frame.top());
    }
    ++placements_;
    askedCorner_ = corner;
    if (!AskFrameCorner(this, corner)) placing_ = false;
}

bool FormWindow::event(QEvent* event) {
    // Told when the window has come onto another screen, before Qt turns its
    // size in the screen's pixels into its own at the new scale: put right
    // once that is done.
    if (event->type() == QEvent::ScreenChangeInternal)
        QMetaObject::invokeMethod(
            this, [this] { FollowScale(); }, Qt::QueuedConnection);
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked)
        TellControlsUsable(*this);
    return handled;
}

void FormWindow::FollowScale() {
    QWindow* window = windowHandle();
    if (!window) return;
    // The window manager holds the fixed size in the screen's pixels, as it
    // was told at the old scale; and Qt, keeping those pixels, has shrunk
    // or grown the window in its own: told again, and the design's size
    // asked for at the new scale.
    const QSize fixed = minimumSize();
    window->setMinimumSize(QSize());
    window->setMinimumSize(fixed);
    // Asked in the screen's pixels, where Qt's resize would move the corner
    // by the rounding of its own.
    if (size() != fixed && !ResizeInScreenPixels(this, fixed * devicePixelRatio())) resize(fixed);
}

void FormWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isMinimized()) return;
    // A window manager may offer to minimise a modal window, or the window
    // under it, whatever its hints say (openbox, KWin), and then hides both:
    // typed keys would reach nothing until the person found them again. As
    // the design's frames do not minimise there, the window comes back.
    if (isModal() || BlockedByModal(this))
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!isMinimized()) return;
                showNormal();
                if (isModal()) activateWindow();
            },
            Qt::QueuedConnection);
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
