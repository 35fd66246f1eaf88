#pragma once
// What the drawing database asks of the host program: the class every database is made of and
// the storage of undo data. A program derives its own host services from this class.

#include "OdDbDatabase.h"
#include "OdDbUndoController.h"
#include "OdRxObject.h"

class OdDbHostAppServices : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdDbHostAppServices);

public:
    // The class of the databases createDatabase makes; OdDbDatabase unless the host has its own.
    virtual OdRxClass* databaseClass() const;
    // A new database of databaseClass, set up with the default objects when asked; the
    // measurement chooses imperial or metric defaults. A class that does not make databases
    // raises eNotThatKindOfClass.
    virtual OdDbDatabasePtr createDatabase(bool defaultObjects = true,
                                           OdDb::MeasurementValue measurement = OdDb::kEnglish) const;
    // Storage for the undo data of one database; every call makes a new one.
    virtual OdDbUndoControllerPtr newUndoController();
};

typedef OdSmartPtr<OdDbHostAppServices> OdDbHostAppServicesPtr;
