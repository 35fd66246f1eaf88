/*
 * Gives the object property editor the line type property's GUID and the drawing's linetype table,
 * or a null id without a database.
 */
#include "CFxQtLineTypeComboBox.h"

#include "CFxPropertyType.h"
#include "OdDbDatabase.h"

CFxQtLineTypeComboBox::CFxQtLineTypeComboBox(QWidget* parent, OdDbDatabase* database, bool flag)
    : CFxQtObjectPropertyComboBox(CFxString(CFxPropertyType::kLinetypeGUID), parent, database, flag) {}

OdDbObjectId CFxQtLineTypeComboBox::RecordTableId() {
    OdDbDatabase* database = GetFxDatabase();
    return database ? database->getLinetypeTableId() : OdDbObjectId();
}
