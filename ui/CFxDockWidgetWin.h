// A palette docked in the main window (MDI mode).
#pragma once

#include "CFxDockWidgetImpl.h"

#include <QDockWidget>
#include <QPoint>

class CFxDockWidgetWin : public QDockWidget, public CFxDockWidgetImpl {
    Q_OBJECT
public:
    explicit CFxDockWidgetWin(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFxDockWidgetWin() override;

    void SetContentWidget(QWidget* content) override;
    QWidget* GetContentWidget() const override { return widget(); }
    QAction* GetToggleViewAction() override { return toggleViewAction(); }

signals:
    void positionChanged(QPoint oldPosition, QPoint newPosition);
    // True once the palette is tabbed together with another one, false when it stops.
    void tabified(bool tabbed);

protected:
    bool event(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void CheckTabified();

    bool m_tabified = false;
};
