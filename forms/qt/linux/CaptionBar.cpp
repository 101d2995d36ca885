#include "qt/linux/CaptionBar.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QToolButton>
#include <QWindow>
#include <algorithm>

namespace forms::detail {

namespace {
QToolButton* CaptionButton(QWidget* bar, const QString& text, const QString& name) {
    auto* button = new QToolButton(bar);
    button->setText(text);
    button->setAutoRaise(true);
    // The keyboard stays with the form's controls; Alt+F4 and the menu are
    // its way to close.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAccessibleName(name);
    return button;
}
}  // namespace

bool DrawsOwnCaptionBar() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

CaptionBar::CaptionBar(QWidget* window)
    : QWidget(window),
      caption_(new QLabel(this)),
      minimize_(CaptionButton(this, QStringLiteral("\u2013"), QStringLiteral("Свернуть"))),
      close_(CaptionButton(this, QStringLiteral("\u2715"), QStringLiteral("Закрыть окно"))) {
    QFont bold = caption_->font();
    bold.setBold(true);
    caption_->setFont(bold);
    caption_->setTextFormat(Qt::PlainText);
    minimize_->hide();
    connect(minimize_, &QToolButton::clicked, window, [window] { window->showMinimized(); });
    // As the window manager's close box does: the form's close event decides.
    connect(close_, &QToolButton::clicked, window, [window] { window->close(); });
    ShowActivation();
}

void CaptionBar::SetCaption(const QString& caption) { caption_->setText(caption); }

void CaptionBar::SetMinimizeBox(bool shown) {
    minimize_->setVisible(shown);
    resizeEvent(nullptr);
}

void CaptionBar::resizeEvent(QResizeEvent*) {
    const int side = kHeight - 4;
    close_->setGeometry(width() - side - 2, 2, side, side);
    minimize_->setGeometry(close_->x() - side - 2, 2, side, side);
    const int right = !minimize_->isHidden() ? minimize_->x() : close_->x();
    const int left = !minimize_->isHidden() ? 24 : 6;
    caption_->setGeometry(left, 0, std::max(0, right - left - 2), kHeight);
}

void CaptionBar::mousePressEvent(QMouseEvent* event) {
    // The compositor moves the window, as by its own title bar.
    if (event->button() == Qt::LeftButton && window()->windowHandle())
        window()->windowHandle()->startSystemMove();
}

bool CaptionBar::event(QEvent* event) {
    // Qt tells the window's children of its activation by these, and
    // repaints them only where the palette's groups differ.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        ShowActivation();
    return QWidget::event(event);
}

void CaptionBar::ShowActivation() {
    // The caption's colour goes with the bar's.
    QPalette colours = caption_->palette();
    colours.setColor(QPalette::WindowText, window()->isActiveWindow()
                                               ? palette().color(QPalette::HighlightedText)
                                               : palette().color(QPalette::Light));
    caption_->setPalette(colours);
    update();
}

void CaptionBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Which window has the keyboard shows in its bar, as on the design's
    // frames: the active one in the selection's colour, the others grey.
    painter.fillRect(rect(),
                     palette().color(window()->isActiveWindow() ? QPalette::Highlight : QPalette::Mid));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, height() - 1, width(), height() - 1);
    // The main window's icon at the left, as on its designed title bar.
    if (!minimize_->isHidden() && !window()->windowIcon().isNull())
        painter.drawPixmap(4, (kHeight - 16) / 2, window()->windowIcon().pixmap(16, 16));
}

void CaptionBar::PaintBorder(QWidget* window) {
    // A raised frame of the buttons' face, its outer edge dark, as the
    // design's fixed frames are drawn.
    QPainter painter(window);
    const QRect outer = window->rect();
    painter.fillRect(outer, window->palette().color(QPalette::Button));
    painter.setPen(window->palette().color(QPalette::Shadow));
    painter.drawRect(outer.adjusted(0, 0, -1, -1));
    painter.setPen(window->palette().color(QPalette::Light));
    painter.drawLine(1, 1, outer.width() - 3, 1);
    painter.drawLine(1, 1, 1, outer.height() - 3);
}

}  // namespace forms::detail
