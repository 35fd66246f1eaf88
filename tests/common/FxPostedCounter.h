#pragma once
// Counts the posted events of one custom type that reach it: whether the event loop ran.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

class FxPostedCounter : public QObject {
public:
    static constexpr QEvent::Type kType = QEvent::Type(QEvent::User + 17);
    int count = 0;

    // Posts one event of the counted type to this object.
    void Post() { QCoreApplication::postEvent(this, new QEvent(kType)); }

protected:
    void customEvent(QEvent* event) override {
        if (event->type() == kType)
            ++count;
    }
};
