// The line weight editor: ByLayer, ByBlock, Default and the standard weights in hundredths of a millimetre,
// shown in millimetres.
#pragma once

#include "CFxQtObjectPropertyComboBox.h"

class CFxQtStandardLineWeightCombobox : public CFxQtObjectPropertyComboBox {
    Q_OBJECT
public:
    explicit CFxQtStandardLineWeightCombobox(QWidget* parent = nullptr, OdDbDatabase* database = nullptr);

protected:
    std::vector<Choice> Choices() override;
};
