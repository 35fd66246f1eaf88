/*
 * Ties the object property editor to the layer property and the drawing's layer table; without a
 * database the table id is null.
 */
#include "CFxQtLayerComboBox.h"

#include "CFxPropertyType.h"
#include "OdDbDatabase.h"

CFxQtLayerComboBox::CFxQtLayerComboBox(QWidget* parent, OdDbDatabase* database, bool flag)
    : CFxQtObjectPropertyComboBox(CFxString(CFxPropertyType::kLayerGUID), parent, database, flag) {}

OdDbObjectId CFxQtLayerComboBox::RecordTableId() {
    OdDbDatabase* database = GetFxDatabase();
    return database ? database->getLayerTableId() : OdDbObjectId();
}
