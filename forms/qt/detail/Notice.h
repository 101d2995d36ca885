// A window's notices to assistive technology: a status bar of the
// accessibility bus holding a notification for each thing said, objects with
// no widget and nothing on the screen. Screen readers speak a notification
// as it turns showing, wherever the focus is; inside a status bar Orca
// speaks it without naming its role first.
#pragma once

#include <QObject>
#include <QString>
#include <deque>

class QAccessibleInterface;
class QWidget;

namespace forms::detail {

class Notice : public QObject {
public:
    explicit Notice(QWidget* window);

    // A notification of its own for the text, told to the bus as showing.
    // A screen reader reads a notification's text when it comes to the
    // event, a moment later: a text said since must not stand in its place.
    void Say(const QString& text);
    // The notifications kept, oldest first: the last few, for a screen
    // reader that is behind.
    const std::deque<QObject*>& Lines() const { return lines_; }
    static constexpr std::size_t kKept = 16;

    // The window's notices, made on first use.
    static Notice& Of(QWidget* window);
    // The window's notices, or null while it never said anything.
    static Notice* Find(const QWidget* window);

private:
    std::deque<QObject*> lines_;
};

// The accessible interface of a notice's bar or of its line, for the layer's
// factory; null for any other object.
QAccessibleInterface* NoticeInterface(QObject* object);

}  // namespace forms::detail
