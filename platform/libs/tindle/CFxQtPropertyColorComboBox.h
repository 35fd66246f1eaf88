// The colour editor: ByLayer, ByBlock and the seven standard colours; another index the objects share is
// appended as its number.
#pragma once

#include "CFxQtObjectPropertyComboBox.h"

class CFxQtPropertyColorComboBox : public CFxQtObjectPropertyComboBox {
    Q_OBJECT
public:
    CFxQtPropertyColorComboBox(const CFxPropertyDescription* property, QWidget* parent = nullptr,
                               OdDbDatabase* database = nullptr, bool flag = false);

protected:
    std::vector<Choice> Choices() override;
};
