#include "CFxQtLayerComboBox.h"

#include "CFxPropertyType.h"
#include "FxSymbolTableNames.h"
#include "OdDbDatabase.h"

CFxQtLayerComboBox::CFxQtLayerComboBox(QWidget* parent, OdDbDatabase* database, bool flag)
    : CFxQtObjectPropertyComboBox(CFxString(CFxPropertyType::kLayerGUID), parent, database, flag) {}

std::vector<CFxQtObjectPropertyComboBox::Choice> CFxQtLayerComboBox::Choices() {
    std::vector<Choice> choices;
    if (OdDbDatabase* database = GetFxDatabase())
        for (const QString& name : FxSymbolTableNames(database->getLayerTableId()))
            choices.push_back({name, CFxVariant::FromString(CFxString(name))});
    return choices;
}
