/*
 * Files the page set-up from its field list and decides whether a set-up belongs to the model tab.
 */
#include "OdDbPlotSettings.h"

#include "OdDbDatabase.h"
#include "OdDbLayout.h"

ODDB_DEFINE_MEMBERS(OdDbPlotSettings, OdDbObject)
ODDB_DEFINE_FIELD_FILING(OdDbPlotSettings, OdDbObject, "AcDbPlotSettings", ODDB_PLOT_SETTINGS_FIELDS)

bool OdDbPlotSettings::modelType() const {
    constexpr OdInt16 kModelTypeFlag = 1024;
    if (getPlotLayoutFlags() & kModelTypeFlag)
        return true;
    // A set-up that is no layout, or is in no database, has just the flag to go by.
    const OdDbLayout* layout = dynamic_cast<const OdDbLayout*>(this);
    OdDbDatabase* db = database();
    return layout && db && !layout->getBlockTableRecordId().isNull() &&
           layout->getBlockTableRecordId() == db->getModelSpaceId();
}
