// A palette as a floating window of its own (top-level mode), where there is no main-window dock
// area to hold it. It shows only once the user interface is ready, and closing it never ends the
// program.
#pragma once

#include "CFxPaletteWidget.h"

#include <QMainWindow>
#include <QPoint>

class CFxDockWidgetMac : public CFxPaletteWidget<QMainWindow> {
    Q_OBJECT
public:
    explicit CFxDockWidgetMac(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFxDockWidgetMac() override;

    void setVisible(bool visible) override;
    void SetContentWidget(QWidget* content) override;
    QWidget* GetContentWidget() const override { return centralWidget(); }
    // The palette's action, titled and checked as the palette is now.
    QAction* GetToggleViewAction() override;

signals:
    void tabified(bool bTabified);
    void positionChanged(QPoint fromPos, QPoint toPos);

public slots:
    virtual void OnToggleViewAction();

protected:
    void Moved(QPoint fromPos, QPoint toPos) override { emit positionChanged(fromPos, toPos); }
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QAction* m_toggleViewAction;
};
