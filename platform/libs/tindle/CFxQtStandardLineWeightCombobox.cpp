/*
 * Supplies the line weight entries: three named settings first, then the numeric weights in
 * ascending order. The values stay whole numbers, and only the labels are converted to
 * millimetres.
 */
#include "CFxQtStandardLineWeightCombobox.h"

#include "CFxPropertyType.h"

#include <QCoreApplication>

namespace {

// ByLayer, ByBlock and Default are the negative weights.
const int kByLayer = -1, kByBlock = -2, kDefault = -3;
// The order here is the order in the list, and each number is also the value stored with its
// entry.
const int kStandardWeights[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

QString Tr(const char* text) {
    return QCoreApplication::translate("CFxQtStandardLineWeightCombobox", text);
}

} // namespace

CFxQtStandardLineWeightCombobox::CFxQtStandardLineWeightCombobox(QWidget* parent, OdDbDatabase* database)
    : CFxQtObjectPropertyComboBox(CFxString(CFxPropertyType::kLineweightGUID), parent, database, false) {}

std::vector<CFxQtObjectPropertyComboBox::Choice> CFxQtStandardLineWeightCombobox::Choices() {
    std::vector<Choice> choices = {{Tr("ByLayer"), CFxVariant::FromInteger(kByLayer)},
                                   {Tr("ByBlock"), CFxVariant::FromInteger(kByBlock)},
                                   {Tr("Default"), CFxVariant::FromInteger(kDefault)}};
    // Dividing by 100.0 rather than 100 keeps the fraction: 13 gives 0.13 and the label "0.13 mm",
    // while 200 gives "2.00 mm".
    for (int weight : kStandardWeights)
        choices.push_back({Tr("%1 mm").arg(weight / 100.0, 0, 'f', 2), CFxVariant::FromInteger(weight)});
    return choices;
}
