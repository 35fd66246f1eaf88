// Application-wide event filter. The user-input subsystem gives it its work; here
// it only passes every event on.
#pragma once

#include <QObject>

class CFxEventFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
