#include "OdDbHostAppServices.h"

#include "OdDbMemoryUndoController.h"
#include "OdRxClass.h"

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdDbHostAppServices, OdRxObject)

OdRxClass* OdDbHostAppServices::databaseClass() const {
    return OdDbDatabase::desc();
}

OdDbDatabasePtr OdDbHostAppServices::createDatabase(bool defaultObjects,
                                                    OdDb::MeasurementValue measurement) const {
    OdRxClass* cls = databaseClass();
    if (!cls)
        throw OdError(eNotInitializedYet);
    OdRxObjectPtr object = cls->create();
    OdDbDatabasePtr db = OdDbDatabase::cast(object);
    if (!db)
        throw OdError_NotThatKindOfClass(object ? object->isA() : cls, OdDbDatabase::desc());
    db->initialize(const_cast<OdDbHostAppServices*>(this), defaultObjects, measurement);
    return db;
}

OdDbUndoControllerPtr OdDbHostAppServices::newUndoController() {
    return OdDbMemoryUndoController::createObject();
}
