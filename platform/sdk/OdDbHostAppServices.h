#pragma once
// What the drawing database asks of the host program: the class every database is made of and
// the storage of undo data. A program derives its own host services from this class.

#include "OdDbDatabase.h"
#include "OdDbUndoController.h"
#include "OdRxObject.h"
#include "OdaFileModes.h"

class OdDbAuditInfo;
class OdDbLayoutManager;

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
    // The layout manager through which layouts are switched and layout reactors are told.
    virtual OdDbLayoutManager* layoutManager() const;

    // Reads a drawing file by name, opened through the system services' createFile (whose
    // errors pass on). See readFile by stream.
    virtual OdDbDatabasePtr readFile(const OdString& fileName, bool allowCPConversion = false,
                                     bool partialLoad = false,
                                     Oda::FileShareMode shareMode = Oda::kShareDenyNo,
                                     const OdString& password = OdString());
    // Reads a drawing (DXF, binary DXF, or a drawing file of this SDK, told apart by its first
    // bytes) into a new database of databaseClass. Errors are OdErrors (OdDbDatabase::readFile).
    // An encrypted drawing without the right password asks getPassword.
    virtual OdDbDatabasePtr readFile(OdStreamBuf* stream, bool allowCPConversion = false,
                                     bool partialLoad = false, const OdString& password = OdString());
    // Reads a damaged drawing as far as it can be read, repairing what it must; every repair is
    // reported to the audit (a silent one when none is given).
    virtual OdDbDatabasePtr recoverFile(OdStreamBuf* stream, OdDbAuditInfo* audit = nullptr,
                                        const OdString& password = OdString());
    // The password of an encrypted drawing; false when none is given. The base gives none.
    virtual bool getPassword(const OdString& dwgName, bool isXref, OdString& password);
};

typedef OdSmartPtr<OdDbHostAppServices> OdDbHostAppServicesPtr;
