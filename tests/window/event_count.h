#pragma once

#include <QEvent>
#include <QObject>

// Counts the events of one type an object it filters receives.
class EventsOfType final : public QObject {
public:
    explicit EventsOfType(QEvent::Type type)
        : type(type) {}

    int count = 0;

    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == type;
        return false;
    }

private:
    QEvent::Type type;
};
