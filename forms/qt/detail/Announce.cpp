// Announcements on the accessibility bus. Orca speaks text inserted into the
// object that has the focus, or typed or pasted, and drops the rest: a reply
// appended to the transcript while the focus stays in the input line would
// go unheard. A notification is spoken as it turns showing; each thing said
// is a notification of its own, so that two said a moment apart are both
// heard, in order.
#include <QAccessible>
#include <QAccessibleObject>
#include <QWidget>
#include <algorithm>

#include "Memo.h"
#include "detail/Inside.h"
#include "qt/detail/NativeControl.h"
#include "qt/detail/Notice.h"

namespace forms::detail {

namespace {
// One notification: its name is the text said.
class NoticeLine : public QObject {
public:
    NoticeLine(Notice* bar, const QString& text) : QObject(bar), text_(text) {}
    const QString& Text() const { return text_; }

private:
    QString text_;
};

// Neither object is ever on the screen, nor takes the focus.
class NoticeAccessible : public QAccessibleObject {
public:
    explicit NoticeAccessible(QObject* object) : QAccessibleObject(object) {}

    NoticeLine* line() const { return dynamic_cast<NoticeLine*>(object()); }
    Notice* bar() const {
        return line() ? static_cast<Notice*>(object()->parent()) : static_cast<Notice*>(object());
    }

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(line() ? bar() : bar()->parent());
    }
    int childCount() const override { return line() ? 0 : static_cast<int>(bar()->Lines().size()); }
    QAccessibleInterface* child(int index) const override {
        const auto& lines = bar()->Lines();
        if (line() || index < 0 || static_cast<std::size_t>(index) >= lines.size()) return nullptr;
        return QAccessible::queryAccessibleInterface(lines[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto& lines = bar()->Lines();
        if (line() || !child) return -1;
        const auto found = std::find(lines.begin(), lines.end(), child->object());
        return found == lines.end() ? -1 : static_cast<int>(found - lines.begin());
    }
    QAccessible::Role role() const override {
        return line() ? QAccessible::Notification : QAccessible::StatusBar;
    }

    QString text(QAccessible::Text t) const override {
        return line() && t == QAccessible::Name ? line()->Text() : QString();
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !line() && bar()->Lines().empty();
        return state;
    }
};
}  // namespace

Notice::Notice(QWidget* window) : QObject(window) {}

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
    // Nobody listens: nothing is kept.
    if (!QAccessible::isActive()) return;
    lines_.push_back(new NoticeLine(this, text));
    while (lines_.size() > kKept) {
        delete lines_.front();
        lines_.pop_front();
    }
    QAccessibleEvent shown(lines_.back(), QAccessible::ObjectShow);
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
