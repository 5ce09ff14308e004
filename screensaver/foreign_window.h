#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QWidget;

// An X11 window that another program owns, such as the one xscreensaver gives its hacks: a view
// drawn inside it covers it and follows its size, and leaves its input to its owner.
class ForeignWindow final : public QObject {
    Q_OBJECT

public:
    // Why the id cannot be drawn into (not an X11 display, or no such window); empty if it can.
    static QString problemWith(quint64 id);

    // Shows the view inside the window with this id, which problemWith found usable.
    ForeignWindow(quint64 id, QWidget& view, QObject* parent = nullptr);

signals:
    // The window was destroyed.
    void gone();

private:
    void follow();

    quint64 id;
    QWidget& view;
    QTimer watch;
};
