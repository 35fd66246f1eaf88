// A plain list of choices of the commands-base library; the properties palette fills and applies
// it itself.
#pragma once

#include <QComboBox>

class CFxQtComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CFxQtComboBox(QWidget* parent = nullptr) : QComboBox(parent) {}
};
