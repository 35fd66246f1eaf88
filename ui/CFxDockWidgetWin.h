// A palette docked in the main window (MDI mode). Showing it pins the other docked palettes for
// one layout pass, puts it in a tab group with the palettes already shown in its dock area and
// gives it its remembered size; the palettes of one area keep one size.
#pragma once

#include "CFxDockWidgetImpl.h"

#include <QDockWidget>
#include <QPoint>

class CFxDockWidgetWin : public QDockWidget, public CFxDockWidgetImpl {
    Q_OBJECT
public:
    explicit CFxDockWidgetWin(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFxDockWidgetWin() override;

    void setVisible(bool visible) override;
    QWidget* GetWidget() const override { return const_cast<CFxDockWidgetWin*>(this); }
    void SetContentWidget(QWidget* content) override;
    QWidget* GetContentWidget() const override { return widget(); }
    QAction* GetToggleViewAction() override { return toggleViewAction(); }
    // Puts the palette into a tab group with the shown palettes of its dock area.
    void UpdateTabbing();

signals:
    // True once the palette shares its dock area with another shown palette, false when not.
    void tabified(bool bTabified);
    void positionChanged(QPoint fromPos, QPoint toPos);

public slots:
    virtual void OnToggleViewAction();

protected slots:
    void OnTopLevelChanged(bool bFloating) override;
    void OnVisibilityChanged(bool bVisible) override { CFxDockWidgetImpl::OnVisibilityChanged(bVisible); }

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // The other palettes that are docked, shown and in this palette's dock area.
    std::vector<CFxDockWidgetWin*> ShownNeighbours() const;
    void PrepareShow();
    void PrepareHide();
};
