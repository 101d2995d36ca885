// What assistive technology learns of a form and of the controls no caption
// names. A form's window is a plain top-level widget, which Qt would present
// as a client area (a "filler" on AT-SPI); a screen reader needs to know it
// is a window or a dialog, and whether it is modal. The text controls answer
// for themselves (TextAccessible.h); the buttons say when a modal window
// keeps them from being used.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <utility>
#include <vector>

#include "FormDescription.h"
#include "detail/Dispatch.h"
#include "qt/detail/FormWindow.h"
#include "qt/detail/Notice.h"
#include "qt/linux/TextAccessible.h"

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

// A form's button: pressed by its action as by a click.
class ButtonAccessible : public QAccessibleWidget {
public:
    explicit ButtonAccessible(QPushButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QPushButton& Button() const { return *static_cast<QPushButton*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !widget()->accessibleName().isEmpty())
            return QAccessibleWidget::text(t);
        // The caption as shown: an ampersand marks the access key; two are one.
        QString caption = Button().text();
        for (qsizetype i = 0; i < caption.size(); ++i)
            if (caption[i] == u'&') caption.remove(i, 1);
        return caption;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (Button().isDown()) state.pressed = true;
        if (BlockedByModal(widget())) state.disabled = true;
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        // Refused while a modal window is open, as the click itself is.
        if (action == pressAction())
            Button().click();
        else
            QAccessibleWidget::doAction(action);
    }
};

// Qt hands over a window class without a meta-object of its own under its
// base's name, so the object itself is what tells.
QAccessibleInterface* FormFactory(const QString&, QObject* object) {
    if (auto* window = dynamic_cast<FormWindow*>(object)) return new FormAccessible(window);
    if (QAccessibleInterface* text = TextInterface(object)) return text;
    if (auto* button = qobject_cast<QPushButton*>(object);
        button && dynamic_cast<FormWindow*>(button->window()))
        return new ButtonAccessible(button);
    return NoticeInterface(object);
}

// What goes on to the bus after the layer's look at it; the platform's own
// bridge unless a test listens in its place.
BusListener sink = nullptr;

void PassOn(QAccessibleEvent* event) {
    if (sink) {
        sink(event);
        return;
    }
    // Qt hands an event to the platform when no handler is installed.
    const QAccessible::UpdateHandler mine = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(mine);
}

// The focus a handler moves waits until the handler has returned and what it
// said has been announced: a screen reader speaks the answer, then where the
// focus now is, in the order a sighted person reads them.
std::vector<QPointer<QObject>>& FocusWaiting() {
    static std::vector<QPointer<QObject>> waiting;
    return waiting;
}

bool Waiting(const QObject* object) {
    const auto& waiting = FocusWaiting();
    return std::any_of(waiting.begin(), waiting.end(), [&](const auto& w) { return w == object; });
}

void TellWaitingFocus() {
    auto waiting = std::move(FocusWaiting());
    FocusWaiting().clear();
    for (const QPointer<QObject>& object : waiting) {
        auto* widget = qobject_cast<QWidget*>(object.data());
        // Moved on again since: the later move is the one told.
        if (!widget || !widget->hasFocus()) continue;
        QAccessibleEvent focus(widget, QAccessible::Focus);
        PassOn(&focus);
    }
}

bool IsFocusEvent(QAccessibleEvent* event) {
    if (event->type() == QAccessible::Focus) return true;
    return event->type() == QAccessible::StateChanged &&
           static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().focused;
}

void LookAt(QAccessibleEvent* event) {
    QObject* object = event->object();
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget && IsFocusEvent(event) && InHandler()) {
        if (event->type() == QAccessible::Focus && !Waiting(widget)) {
            if (FocusWaiting().empty())
                QMetaObject::invokeMethod(qApp, &TellWaitingFocus, Qt::QueuedConnection);
            FocusWaiting().emplace_back(widget);
        }
        return;
    }
    if (event->type() == QAccessible::TextCaretMoved && widget && (!widget->hasFocus() || Waiting(widget))) {
        // Only the caret of the control with the focus is the person's. A
        // screen reader that hears of another caret first, and finds the
        // focus there by the time it asks, takes the focus as told and says
        // nothing when the focus event comes.
        return;
    }
    if (widget && (event->type() == QAccessible::TextInserted || event->type() == QAccessible::TextRemoved ||
                   event->type() == QAccessible::TextUpdated)) {
        if (auto* text = dynamic_cast<TextAccessible*>(QAccessible::queryAccessibleInterface(widget))) {
            // What the layer knows of the text before the change stays; the
            // rest is read anew. The change's place counts characters as
            // the bus does.
            if (event->type() == QAccessible::TextInserted) {
                auto* insert = static_cast<QAccessibleTextInsertEvent*>(event);
                text->Changed(insert->changePosition());
                QAccessibleTextInsertEvent told(widget, text->ToOffset(insert->changePosition()),
                                                insert->textInserted());
                PassOn(&told);
            } else if (event->type() == QAccessible::TextRemoved) {
                auto* remove = static_cast<QAccessibleTextRemoveEvent*>(event);
                text->Changed(remove->changePosition());
                QAccessibleTextRemoveEvent told(widget, text->ToOffset(remove->changePosition()),
                                                remove->textRemoved());
                PassOn(&told);
            } else {
                auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
                text->Changed(update->changePosition());
                QAccessibleTextUpdateEvent told(widget, text->ToOffset(update->changePosition()),
                                                update->textRemoved(), update->textInserted());
                PassOn(&told);
            }
            return;
        }
    }
    PassOn(event);
}
}  // namespace

void InstallAccessibility() {
    QAccessible::installFactory(FormFactory);
    QAccessible::installUpdateHandler(&LookAt);
}

BusListener ListenOnTheBus(BusListener listener) { return std::exchange(sink, listener); }

void TellControlsUsable(FormWindow& window) {
    if (!QAccessible::isActive() || !window.isVisible()) return;
    // The controls a person could use; their states are asked anew.
    QAccessible::State disabled;
    disabled.disabled = true;
    const auto controls = window.Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* control : controls) {
        if (!control->isVisibleTo(&window) || !control->isEnabled() || control->focusPolicy() == Qt::NoFocus)
            continue;
        QAccessibleStateChangeEvent changed(control, disabled);
        QAccessible::updateAccessibility(&changed);
    }
}

void ApplyAccessibleText(TWinControl& control, const TAccessibleText& text) {
    QWidget& widget = control.Native().Widget();
    if (!text.Name.empty()) widget.setAccessibleName(ToQt(text.Name));
    if (!text.Description.empty()) widget.setAccessibleDescription(ToQt(text.Description));
}

}  // namespace forms::detail
