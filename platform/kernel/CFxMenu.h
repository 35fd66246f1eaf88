// The program's pop-up menu: a plain QMenu that the shell's bars and windows build on the fly.
#pragma once

#include <QMenu>

class CFxMenu : public QMenu {
public:
    explicit CFxMenu(QWidget* parent = nullptr) : QMenu(parent) {}
};
