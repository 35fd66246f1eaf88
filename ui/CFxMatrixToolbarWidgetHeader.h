// The clickable header row of a Tool Matrix toolbar: a click without movement toggles the toolbar.
#pragma once

#include <QFrame>
#include <QPoint>

class CFxMatrixToolbarWidgetHeader : public QFrame {
    Q_OBJECT
public:
    explicit CFxMatrixToolbarWidgetHeader(QWidget* parent = nullptr) : QFrame(parent) {}

signals:
    void signal_HeaderPressed();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    // Where the left button went down, in the parent widget's coordinates.
    QPoint MapToParent(const QPoint& global) const;

    QPoint m_pressPos;
};
