// A toolbar button for a flyout item: the item names another toolbar of the model, which opens
// next to the button as a popup when the button is held, or at once in instant popup mode. A
// quick click repeats the button's default action; a release on a button of the popup triggers
// that one and makes it the default.
#pragma once

#include "CFxString.h"

#include <QBasicTimer>
#include <QToolButton>

class CFxFlyoutToolBar;
class CFxUIToolbarItem;
class CFxUIToolbarItemCollection;

class CFxFlyoutToolButton : public QToolButton {
    Q_OBJECT
public:
    // largeIcons: the toolbar buttons' large-icon preference, passed on to the popup's actions.
    CFxFlyoutToolButton(CFxUIToolbarItem* item, bool largeIcons, QWidget* parent);
    ~CFxFlyoutToolButton() override;

    // Whether the reference names this button's toolbar or that of a flyout button enclosing it:
    // a flyout never contains itself, directly or through nested flyouts.
    bool IsFlyoutInChain(const CFxString& reference) const;
    CFxFlyoutToolBar* GetFlyout() const { return m_flyout; }
    // The press-and-hold timer's id; 0 while it does not run.
    int PressTimerId() const { return m_pressTimer.timerId(); }

public slots:
    void showMenu();
    void hideMenu();
    void showFlyout();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    void FillFlyout(CFxUIToolbarItemCollection* subItems, bool largeIcons);

    CFxString m_toolbarReference;
    CFxFlyoutToolBar* m_flyout = nullptr;
    QBasicTimer m_pressTimer;
};
