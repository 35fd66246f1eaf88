// A palette docked in the main window (MDI mode). Showing it pins the other docked palettes for
// one layout pass, puts it in a tab group with the palettes already shown in its dock area and
// gives it its remembered size; the palettes of one area keep one size.
#pragma once

#include "CFxPaletteWidget.h"

#include <QDockWidget>
#include <QPoint>

class CFxDockWidgetWin : public CFxPaletteWidget<QDockWidget> {
    Q_OBJECT
public:
    explicit CFxDockWidgetWin(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFxDockWidgetWin() override;

    void setVisible(bool visible) override;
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
    void Moved(QPoint fromPos, QPoint toPos) override { emit positionChanged(fromPos, toPos); }
    // The tool matrix palette takes any size while its frame is dragged and lays itself out again.
    void BeforeBaseEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The other palettes that are docked, shown and in this palette's dock area.
    std::vector<CFxDockWidgetWin*> ShownNeighbours() const;
    void PrepareShow();
    void PrepareHide();
};
