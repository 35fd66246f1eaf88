/*
 * Offers the plot style names that suit the drawing's plot style mode, each as a label paired with
 * a value. Choices reads the mode again on each call, so its result follows whichever drawing
 * GetFxDatabase returns at that moment.
 */
#include "CFxQtPlotStylePropertiesComboBox.h"

#include "CFxPropertyType.h"
#include "OdDbDatabase.h"

#include <QCoreApplication>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("CFxQtPlotStylePropertiesComboBox", text);
}

} // namespace

CFxQtPlotStylePropertiesComboBox::CFxQtPlotStylePropertiesComboBox(bool withByLayer, bool withByBlock,
                                                                   QWidget* parent, OdDbDatabase* database,
                                                                   bool flag)
    : CFxQtObjectPropertyComboBox(CFxString(CFxPropertyType::kPlotStyleGUID), parent, database, flag),
      m_withByLayer(withByLayer), m_withByBlock(withByBlock) {}

std::vector<CFxQtObjectPropertyComboBox::Choice> CFxQtPlotStylePropertiesComboBox::Choices() {
    OdDbDatabase* database = GetFxDatabase();
    std::vector<const char*> names;
    // With no drawing the list falls back to the colour-dependent case, so the two flags count
    // only when a drawing reports mode 0.
    if (!database || database->getPSTYLEMODE()) {
        names = {"ByColor"};
    } else {
        if (m_withByLayer)
            names.push_back("ByLayer");
        if (m_withByBlock)
            names.push_back("ByBlock");
        names.push_back("Normal");
    }
    std::vector<Choice> choices;
    // Only the label is translated; the value keeps the Latin-1 name, so it does not change with
    // the interface language.
    for (const char* name : names)
        choices.push_back({Tr(name), CFxVariant::FromString(CFxString(QString::fromLatin1(name)))});
    return choices;
}
