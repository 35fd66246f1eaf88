// The popup toolbar of a flyout button. It holds the mouse grab while open, so it passes hover on
// to its buttons itself and remembers the action under the cursor at the release for its button.
#pragma once

#include <QToolBar>

class CFxFlyoutToolButton;

class CFxFlyoutToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit CFxFlyoutToolBar(CFxFlyoutToolButton* parent);

    CFxFlyoutToolButton* GetButton() const;
    QWidget* GetHoveredWidget() const { return m_hovered; }
    QAction* GetChosenAction() const { return m_chosen; }
    void SetChosenAction(QAction* action) { m_chosen = action; }
    // Forgets the hovered widget and the chosen action.
    void ClearChoice();

protected:
    bool event(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QWidget* m_hovered = nullptr;
    QAction* m_chosen = nullptr;
};
