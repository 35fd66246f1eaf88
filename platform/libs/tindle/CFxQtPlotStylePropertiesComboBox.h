// The plot style editor. A drawing with colour-dependent plot styles (PSTYLEMODE 1) plots by colour: the list
// holds "ByColor" alone. With named plot styles it holds ByLayer and ByBlock (as the flags ask) and "Normal".
#pragma once

#include "CFxQtObjectPropertyComboBox.h"

class CFxQtPlotStylePropertiesComboBox : public CFxQtObjectPropertyComboBox {
    Q_OBJECT
public:
    CFxQtPlotStylePropertiesComboBox(bool withByLayer, bool withByBlock, QWidget* parent = nullptr,
                                     OdDbDatabase* database = nullptr, bool flag = false);

protected:
    std::vector<Choice> Choices() override;

private:
    bool m_withByLayer;
    bool m_withByBlock;
};
