/*
 * Supplies the fixed colour entries of a property list, each a translated label with a colour
 * index as its value. The colour GUID goes to the base constructor, and the caller's property is
 * set afterwards.
 */
#include "CFxQtPropertyColorComboBox.h"

#include "CFxPropertyType.h"
#include "OdDbEntity.h"

#include <QCoreApplication>

CFxQtPropertyColorComboBox::CFxQtPropertyColorComboBox(const CFxPropertyDescription* property,
                                                       QWidget* parent, OdDbDatabase* database, bool flag)
    : CFxQtObjectPropertyComboBox(CFxString(CFxPropertyType::kColorGUID), parent, database, flag) {
    SetProperty(property);
}

std::vector<CFxQtObjectPropertyComboBox::Choice> CFxQtPropertyColorComboBox::Choices() {
    static const char* const kNames[] = {"ByBlock", "Red",  "Yellow",  "Green",
                                         "Cyan",    "Blue", "Magenta", "White"};
    std::vector<Choice> choices = {{QCoreApplication::translate("CFxQtPropertyColorComboBox", "ByLayer"),
                                    CFxVariant::FromColor(kOdColorByLayer)}};
    // The position in kNames is the colour index itself, so the order must stay: ByBlock is 0, Red
    // is 1 and White is 7.
    for (int index = 0; index < 8; ++index)
        choices.push_back({QCoreApplication::translate("CFxQtPropertyColorComboBox", kNames[index]),
                           CFxVariant::FromColor(index)});
    return choices;
}
