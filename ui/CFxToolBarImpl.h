// A main-window toolbar bound to one toolbar item of the UI model. It floats with a close button,
// can be dragged into the Tool Matrix, forwards typed keys to the command line and status tips to
// the status bar, honours LOCKUI, and keeps the item's visibility, the workspace's toolbar list
// and the model's toolbar-widget map in step with its own.
#pragma once

#include <QToolBar>

class CFxCloseButton;
class CFxUIToolbarItem;
class QWidgetAction;

class CFxToolBarImpl : public QToolBar {
    Q_OBJECT
public:
    CFxToolBarImpl(QWidget* parent, CFxUIToolbarItem* item);

    CFxUIToolbarItem* GetItem() const { return m_item; }
    CFxCloseButton* GetCloseButton() const { return m_closeButton; }
    // The widget action that holds the close button; null until the toolbar first floats shown.
    QWidgetAction* CloseButtonAction() const;
    // Whether a toolbar dragged to the global point would drop into the Tool Matrix.
    bool IsOverToolMatrix(const QPoint& global);
    // The allowed areas saved while the toolbar hovers over the Tool Matrix; -1 when none.
    int SavedAllowedAreas() const { return m_savedAllowedAreas; }

public slots:
    void toggleView(bool visible);
    void setVisible(bool visible) override;
    void OnMovableChanged(bool bMovable);
    void OnOrientationChanged(Qt::Orientation orientation);
    void OnIconSizeChanged(const QSize& iconSize);
    void ChangeDefaultAction(QAction* action);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void DragOverMatrix(QEvent* e, const QPoint& global);
    void ReleaseOverMatrix(const QPoint& global);
    void RestoreAllowedAreas(int fallback);

    CFxUIToolbarItem* m_item;
    CFxCloseButton* m_closeButton;
    int m_savedAllowedAreas = -1;
};
