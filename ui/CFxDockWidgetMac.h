// A palette as a floating window of its own (top-level mode): a tool window whose central
// widget is the content. It reports moves, shows and hides like a dock does.
#pragma once

#include "CFxDockWidgetImpl.h"

#include <QMainWindow>
#include <QPoint>

class CFxDockWidgetMac : public QMainWindow, public CFxDockWidgetImpl {
    Q_OBJECT
public:
    explicit CFxDockWidgetMac(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFxDockWidgetMac() override;

    void SetContentWidget(QWidget* content) override;
    QWidget* GetContentWidget() const override { return centralWidget(); }
    QAction* GetToggleViewAction() override { return m_toggleViewAction; }

signals:
    void positionChanged(QPoint oldPosition, QPoint newPosition);
    void tabified(bool tabbed);
    void topLevelChanged(bool topLevel);
    void visibilityChanged(bool visible);

protected:
    bool event(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    QAction* m_toggleViewAction;
};
