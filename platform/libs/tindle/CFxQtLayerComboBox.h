// The layer editor: the drawing's layers, in table order; choosing one moves the objects onto it.
#pragma once

#include "CFxQtObjectPropertyComboBox.h"

class CFxQtLayerComboBox : public CFxQtObjectPropertyComboBox {
    Q_OBJECT
public:
    explicit CFxQtLayerComboBox(QWidget* parent = nullptr, OdDbDatabase* database = nullptr,
                                bool flag = false);

protected:
    OdDbObjectId RecordTableId() override;
};
