// What assistive technology learns of a form and of the controls no caption
// names. A form's window is a plain top-level widget, which Qt would present
// as a client area (a "filler" on AT-SPI); a screen reader needs to know it
// is a window or a dialog, and whether it is modal.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QPlainTextEdit>
#include <algorithm>
#include <utility>
#include <vector>

#include "FormDescription.h"
#include "qt/detail/FormWindow.h"
#include "qt/detail/Notice.h"

namespace forms::detail {

namespace {
// The labels' captions and the memos' text, top to bottom, then left to
// right, a line each.
QString ShownText(const FormWindow& window) {
    std::vector<std::pair<QPoint, QString>> texts;
    for (QObject* child : window.Client()->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || !widget->isVisibleTo(&window)) continue;
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts.emplace_back(widget->pos(), label->text());
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
            texts.emplace_back(widget->pos(), memo->toPlainText());
    }
    std::stable_sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) {
        return a.first.y() != b.first.y() ? a.first.y() < b.first.y() : a.first.x() < b.first.x();
    });
    QStringList lines;
    for (auto& [place, text] : texts) {
        // A memo's appended lines each end with a line break.
        while (text.endsWith(u'\n')) text.chop(1);
        if (!text.isEmpty()) lines << text;
    }
    return lines.join(u'\n');
}

class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(FormWindow* window) : QAccessibleWidget(window) {}

    // Asked each time: the interface may be made before the form's
    // description has set its border style.
    QAccessible::Role role() const override {
        return widget()->windowFlags().testFlag(Qt::Dialog) ? QAccessible::Dialog : QAccessible::Window;
    }

    // A dialog is described by the text it shows, so that a screen reader
    // reads it out as the dialog opens, as a sighted person reads it, while
    // the focus stays where the dialog puts it.
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Description || !widget()->windowFlags().testFlag(Qt::Dialog) ||
            !widget()->accessibleDescription().isEmpty())
            return QAccessibleWidget::text(t);
        return ShownText(*static_cast<FormWindow*>(widget()));
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (widget()->isModal() && widget()->isVisible()) state.modal = true;
        return state;
    }

    // The window's notices, once it has any, are its last child.
    int childCount() const override {
        return QAccessibleWidget::childCount() + (Notice::Find(widget()) ? 1 : 0);
    }

    QAccessibleInterface* child(int index) const override {
        Notice* notice = Notice::Find(widget());
        if (notice && index == QAccessibleWidget::childCount())
            return QAccessible::queryAccessibleInterface(notice);
        return QAccessibleWidget::child(index);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        Notice* notice = Notice::Find(widget());
        if (notice && child && child->object() == notice) return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }
};

// Qt hands over a window class without a meta-object of its own under its
// base's name, so the object itself is what tells.
QAccessibleInterface* FormFactory(const QString&, QObject* object) {
    if (auto* window = dynamic_cast<FormWindow*>(object)) return new FormAccessible(window);
    return NoticeInterface(object);
}
}  // namespace

void InstallAccessibility() { QAccessible::installFactory(FormFactory); }

void ApplyAccessibleText(TWinControl& control, const TAccessibleText& text) {
    QWidget& widget = control.Native().Widget();
    if (!text.Name.empty()) widget.setAccessibleName(ToQt(text.Name));
    if (!text.Description.empty()) widget.setAccessibleDescription(ToQt(text.Description));
}

}  // namespace forms::detail
