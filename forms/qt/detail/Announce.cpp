// Announcements on the accessibility bus. Orca speaks text inserted into the
// object that has the focus, or typed or pasted, and drops the rest: a reply
// appended to the transcript while the focus stays in the input line would
// go unheard. A notification is spoken as it turns showing.
#include <QAccessible>
#include <QAccessibleObject>
#include <QWidget>

#include "Memo.h"
#include "detail/Inside.h"
#include "qt/detail/NativeControl.h"
#include "qt/detail/Notice.h"

namespace forms::detail {

namespace {
// The notification: its name is the text.
class NoticeLine : public QObject {
public:
    explicit NoticeLine(Notice* bar) : QObject(bar) {}
};

// Neither object is ever on the screen, nor takes the focus.
class NoticeAccessible : public QAccessibleObject {
public:
    explicit NoticeAccessible(QObject* object) : QAccessibleObject(object) {}

    Notice* bar() const {
        auto* bar = dynamic_cast<Notice*>(object());
        return bar ? bar : static_cast<Notice*>(object()->parent());
    }
    bool isLine() const { return object() != bar(); }

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(isLine() ? bar() : bar()->parent());
    }
    int childCount() const override { return isLine() ? 0 : 1; }
    QAccessibleInterface* child(int index) const override {
        return !isLine() && index == 0 ? QAccessible::queryAccessibleInterface(bar()->Line()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return !isLine() && child && child->object() == bar()->Line() ? 0 : -1;
    }
    QAccessible::Role role() const override {
        return isLine() ? QAccessible::Notification : QAccessible::StatusBar;
    }

    QString text(QAccessible::Text t) const override {
        return isLine() && t == QAccessible::Name ? bar()->Text() : QString();
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = bar()->Text().isEmpty();
        return state;
    }
};
}  // namespace

Notice::Notice(QWidget* window) : QObject(window), line_(new NoticeLine(this)) {}

Notice& Notice::Of(QWidget* window) {
    if (Notice* found = Find(window)) return *found;
    return *new Notice(window);
}

Notice* Notice::Find(const QWidget* window) {
    // Without a meta-object of its own, the notice is told by its type.
    for (QObject* child : window->children())
        if (auto* notice = dynamic_cast<Notice*>(child)) return notice;
    return nullptr;
}

void Notice::Say(const QString& text) {
    text_ = text;
    if (!QAccessible::isActive()) return;
    QAccessibleEvent shown(line_, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

QAccessibleInterface* NoticeInterface(QObject* object) {
    if (dynamic_cast<Notice*>(object) || dynamic_cast<NoticeLine*>(object))
        return new NoticeAccessible(object);
    return nullptr;
}

void Announce(TMemo& memo, const std::string& text) {
    Notice::Of(memo.Native().Widget().window()).Say(ToQt(text));
}

}  // namespace forms::detail
