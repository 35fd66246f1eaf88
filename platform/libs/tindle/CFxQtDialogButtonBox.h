// The button box of the program's dialog forms: a plain QDialogButtonBox, so that every form
// names one class for its OK and Cancel buttons.
#pragma once

#include <QDialogButtonBox>

class CFxQtDialogButtonBox : public QDialogButtonBox {
    Q_OBJECT
public:
    explicit CFxQtDialogButtonBox(QWidget* parent = nullptr) : QDialogButtonBox(parent) {}
};
