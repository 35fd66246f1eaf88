#pragma once
// What the drawing database asks of the host program: the class every database is made of, the
// storage of undo data, the fonts of text styles and the registry variables. A program derives its
// own host services from this class.

#include "OdDbBaseHostAppServices.h"
#include "OdDbDatabase.h"
#include "OdDbRegistryVariables.h"
#include "OdDbUndoController.h"
#include "OdFontTypes.h"
#include "OdGePoint2d.h"
#include "OdRxObject.h"
#include "OdaFileModes.h"

class OdDbAuditInfo;

class OdDbHostAppServices : public OdDbBaseHostAppServices {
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
    // A drawing holds objects that an earlier version of their module wrote; the error's context
    // names the module. The base says nothing.
    virtual void warnEarlierVersionObjects(const OdError& error);
    // The password of an encrypted drawing; false when none is given. The base gives none.
    virtual bool getPassword(const OdString& dwgName, bool isXref, OdString& password);

    // Fonts. The base finds a font through the font-map file: the file a line "name;file" gives
    // for the name (with or without its extension, letter case ignored), else nothing.
    virtual bool ttfFileNameByDescriptor(const OdTtfDescriptor& descriptor, OdString& fileName);
    // FONTALT.
    virtual OdString getAlternateFontName() const;
    // The font-map file; the base has none.
    virtual OdString getFontMapFileName() const;
    virtual OdString getPreferableFont(const OdString& fontName, OdFontType fontType);
    // A font to use in place of one that is missing; the base has none.
    virtual OdString getSubstituteFont(const OdString& fontName, OdFontType fontType);

    // An off-screen raster device for previews; the base has none.
    virtual OdRxObjectPtr gsBitmapDevice();

    // The registry variables (OdDbRegistryVariables.h): the base reads its field, which starts
    // at the type's zero, and refuses every change; a host that keeps the variables overrides both
    // and keeps the field equal to its value.
#define ODDB_REGISTRY_ACCESSORS(Type, NAME)                                                                  \
    virtual Type get##NAME() const {                                                                         \
        return m_registry##NAME;                                                                             \
    }                                                                                                        \
    virtual bool set##NAME(Type) {                                                                           \
        return false;                                                                                        \
    }
    ODDB_REGISTRY_VARIABLES(ODDB_REGISTRY_ACCESSORS)
#undef ODDB_REGISTRY_ACCESSORS

protected:
    // One field per registry variable, in the order of the rows.
#define ODDB_REGISTRY_FIELD(Type, NAME) Type m_registry##NAME{};
    ODDB_REGISTRY_VARIABLES(ODDB_REGISTRY_FIELD)
#undef ODDB_REGISTRY_FIELD
};

typedef OdSmartPtr<OdDbHostAppServices> OdDbHostAppServicesPtr;
