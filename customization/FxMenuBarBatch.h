// Changes the menus of a menu bar in one batch. A shown QMenuBar lays out all its menus again
// (measuring every title and taking every mnemonic key anew) at each menu added or removed, so
// filling a bar of hundreds of menus took most of a second; hiding the bar for the fill instead
// moved the keyboard focus. While the batch lasts, the bar's own handling of an added or removed
// menu is done here without the layout; the bar lays out once when the batch ends.
#pragma once

#include <QObject>
#include <QPointer>

class QMenuBar;

class FxMenuBarBatch : public QObject {
public:
    explicit FxMenuBarBatch(QMenuBar* bar);
    ~FxMenuBarBatch() override;
    FxMenuBarBatch(const FxMenuBarBatch&) = delete;
    FxMenuBarBatch& operator=(const FxMenuBarBatch&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QMenuBar> m_bar;
    bool m_changed = false;
};
