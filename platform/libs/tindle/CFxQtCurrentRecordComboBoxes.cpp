/*
 * Binds the toolbar's record boxes to the tables, dictionaries and header variables of the
 * drawing. The base class drives these overrides: Update asks for the container and then the
 * current id, while ApplyChoice first offers the choice to ApplyToSelection and goes on to
 * SetCurrentId only when that returns false. The overrides keep no state and need a non-null
 * database, which the base class checks before it calls them.
 */
#include "CFxQtCurrentRecordComboBoxes.h"

#include "CFxPropertyType.h"
#include "CFxQtObjectPropertyComboBox.h"

#include "OdDbDatabase.h"
#include "OdDbDictionary.h"

OdDbObjectId CFxQtDetailedLayerComboBox::ContainerId(OdDbDatabase* database) {
    return database->getLayerTableId();
}

OdDbObjectId CFxQtDetailedLayerComboBox::CurrentId(OdDbDatabase* database) {
    return database->getCLAYER();
}

bool CFxQtDetailedLayerComboBox::SetCurrentId(OdDbDatabase* database, const OdDbObjectId& id) {
    database->setCLAYER(id);
    return true;
}

bool CFxQtDetailedLayerComboBox::ApplyToSelection(OdDbDatabase* database, const QString& name) {
    const std::vector<OdDbObjectId> ids = GetIdArray();
    // False sends the base class on to make the layer current.
    if (ids.empty())
        return false;
    // WriteProperty starts the undo step itself, and the base class starts its own only after a
    // false return, so one choice makes one step.
    CFxQtObjectPropertyComboBox::WriteProperty(database, ids, CFxString(CFxPropertyType::kLayerGUID),
                                               CFxVariant::FromString(CFxString(name)));
    return true;
}

OdDbObjectId CFxQtTextStyleCombobox::ContainerId(OdDbDatabase* database) {
    return database->getTextStyleTableId();
}

OdDbObjectId CFxQtTextStyleCombobox::CurrentId(OdDbDatabase* database) {
    return database->getTEXTSTYLE();
}

bool CFxQtTextStyleCombobox::SetCurrentId(OdDbDatabase* database, const OdDbObjectId& id) {
    database->setTEXTSTYLE(id);
    return true;
}

OdDbObjectId CFxQtDimStyleCombobox::ContainerId(OdDbDatabase* database) {
    return database->getDimStyleTableId();
}

OdDbObjectId CFxQtDimStyleCombobox::CurrentId(OdDbDatabase* database) {
    return database->getDIMSTYLE();
}

bool CFxQtDimStyleCombobox::SetCurrentId(OdDbDatabase* database, const OdDbObjectId& id) {
    database->setDIMSTYLE(id);
    return true;
}

OdDbObjectId CFxQtRichLineStyleCombobox::ContainerId(OdDbDatabase* database) {
    // The styles hang by name under the named objects dictionary; when that does not open as a
    // dictionary, the id is null.
    const OdDbDictionaryPtr named =
        OdDbDictionary::cast(database->getNamedObjectsDictionaryId().openObject());
    return named.isNull() ? OdDbObjectId() : named->getAt(OdString("ACAD_MLINESTYLE"));
}

OdDbObjectId CFxQtTableStyleCombobox::ContainerId(OdDbDatabase* database) {
    // The false asks for no dictionary to be created, so filling the list during a paint does not
    // change the drawing.
    return database->getTableStyleDictionaryId(false);
}

OdDbObjectId CFxQtTableStyleCombobox::CurrentId(OdDbDatabase* database) {
    return database->getCTABLESTYLE();
}

bool CFxQtTableStyleCombobox::SetCurrentId(OdDbDatabase* database, const OdDbObjectId& id) {
    database->setCTABLESTYLE(id);
    return true;
}
