#include "OdDbHostAppServices.h"

#include "OdDbMemoryUndoController.h"
#include "OdDbAuditInfo.h"
#include "OdDbLayoutManager.h"
#include "OdRxClass.h"
#include "OdRxSystemServices.h"
#include "OdRxInit.h"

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

OdDbLayoutManager* OdDbHostAppServices::layoutManager() const {
    return odDbLayoutManager();
}

OdDbUndoControllerPtr OdDbHostAppServices::newUndoController() {
    return OdDbMemoryUndoController::createObject();
}

OdDbDatabasePtr OdDbHostAppServices::readFile(const OdString& fileName, bool allowCPConversion,
                                              bool partialLoad, Oda::FileShareMode shareMode,
                                              const OdString& password) {
    OdRxSystemServices* system = odSystemServices();
    if (!system)
        throw OdError(eNotInitializedYet);
    OdStreamBufPtr stream = system->createFile(fileName, Oda::kFileRead, shareMode, Oda::kOpenExisting);
    return readFile(stream.get(), allowCPConversion, partialLoad, password);
}

OdDbDatabasePtr OdDbHostAppServices::readFile(OdStreamBuf* stream, bool, bool partialLoad,
                                              const OdString& password) {
    OdDbDatabasePtr db = createDatabase(false);
    db->readFile(stream, partialLoad, nullptr, password);
    return db;
}

OdDbDatabasePtr OdDbHostAppServices::recoverFile(OdStreamBuf* stream, OdDbAuditInfo* audit,
                                                 const OdString& password) {
    OdDbAuditInfo silent;
    OdDbDatabasePtr db = createDatabase(false);
    db->readFile(stream, false, audit ? audit : &silent, password);
    return db;
}

bool OdDbHostAppServices::getPassword(const OdString&, bool, OdString&) {
    return false;
}
