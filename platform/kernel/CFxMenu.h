// The program's pop-up menu: a plain QMenu that the shell's bars and windows build on the fly.
#pragma once

#include <QMenu>

class CFxMenu : public QMenu {
public:
    explicit CFxMenu(QWidget* parent = nullptr) : QMenu(parent) {}
    // A titled menu also carries its title as object name, by which the menu bar tells whether a
    // menu of that name is already below it.
    CFxMenu(const QString& title, QWidget* parent) : QMenu(title, parent) { setObjectName(title); }
};
