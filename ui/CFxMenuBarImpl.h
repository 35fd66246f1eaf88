// The main window's menu bar. The UI-customization subsystem builds its menus from the
// customization model; the menus are child objects and go with the bar. Its titles keep their
// place whether or not a drawing window shows its icon before them.
#pragma once

#include "CFxMenuBar.h"

#include <QMenuBar>

class CFxMenuBarImpl : public QMenuBar, public CFxMenuBar {
    Q_OBJECT
public:
    explicit CFxMenuBarImpl(QWidget* parent);
    ~CFxMenuBarImpl() override;
};
