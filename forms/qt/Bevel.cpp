#include "Bevel.h"

#include <QPainter>
#include <QWidget>

#include "Form.h"
#include "qt/detail/FormWindow.h"

namespace forms {

namespace detail {

// A lowered box; one pixel high it is a horizontal line.
class BevelWidget : public QWidget {
public:
    explicit BevelWidget(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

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

}  // namespace detail

TBevel::TBevel(TForm& owner)
    : TControl(std::make_unique<detail::NativeControl>(new detail::BevelWidget(owner.Window().Client()))) {}

}  // namespace forms
