// The line type editor: the drawing's line types (ByLayer and ByBlock first, as the table holds them).
#pragma once

#include "CFxQtObjectPropertyComboBox.h"

class CFxQtLineTypeComboBox : public CFxQtObjectPropertyComboBox {
    Q_OBJECT
public:
    explicit CFxQtLineTypeComboBox(QWidget* parent = nullptr, OdDbDatabase* database = nullptr,
                                   bool flag = false);

protected:
    OdDbObjectId RecordTableId() override;
};
