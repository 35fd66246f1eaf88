#include "CFxQtLineTypeComboBox.h"

#include "CFxPropertyType.h"
#include "FxSymbolTableNames.h"
#include "OdDbDatabase.h"

CFxQtLineTypeComboBox::CFxQtLineTypeComboBox(QWidget* parent, OdDbDatabase* database, bool flag)
    : CFxQtObjectPropertyComboBox(CFxString(CFxPropertyType::kLinetypeGUID), parent, database, flag) {}

std::vector<CFxQtObjectPropertyComboBox::Choice> CFxQtLineTypeComboBox::Choices() {
    std::vector<Choice> choices;
    if (OdDbDatabase* database = GetFxDatabase())
        for (const QString& name : FxSymbolTableNames(database->getLinetypeTableId()))
            choices.push_back({name, CFxVariant::FromString(CFxString(name))});
    return choices;
}
