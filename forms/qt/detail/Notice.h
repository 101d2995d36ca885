// A window's notices to assistive technology: a status bar of the
// accessibility bus holding one notification, objects with no widget and
// nothing on the screen. Screen readers speak a notification as it turns
// showing, wherever the focus is; inside a status bar Orca speaks it without
// naming its role first.
#pragma once

#include <QObject>
#include <QString>

class QAccessibleInterface;
class QWidget;

namespace forms::detail {

class Notice : public QObject {
public:
    explicit Notice(QWidget* window);

    QString Text() const { return text_; }
    // Takes the text and tells the bus the notification is showing.
    void Say(const QString& text);
    // The notification inside the bar.
    QObject* Line() const { return line_; }

    // The window's notices, made on first use.
    static Notice& Of(QWidget* window);
    // The window's notices, or null while it never said anything.
    static Notice* Find(const QWidget* window);

private:
    QString text_;
    QObject* line_;
};

// The accessible interface of a notice's bar or of its line, for the layer's
// factory; null for any other object.
QAccessibleInterface* NoticeInterface(QObject* object);

}  // namespace forms::detail
