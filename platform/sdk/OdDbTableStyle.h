#pragma once
// A table style, kept in the drawing's table-style dictionary ("ACAD_TABLESTYLE" of the named
// objects dictionary) under its name.

#include "OdDbFieldIo.h"
#include "OdDbObject.h"

#define ODDB_TABLESTYLE_FIELDS(X)                                                                            \
    X(OdString, name, setName, 3, OdString())                                                                \
    X(OdString, description, setDescription, 4, OdString())                                                  \
    X(OdDbObjectId, textStyle, setTextStyle, 7, OdDbObjectId())                                              \
    X(double, textHeight, setTextHeight, 140, 0.18)

class OdDbTableStyle : public OdDbObject {
    ODRX_DECLARE_MEMBERS(OdDbTableStyle);
    ODDB_DECLARE_FIELDS(ODDB_TABLESTYLE_FIELDS)

    // The database's current text style; the text height follows the drawing's units.
    void setDatabaseDefaults(OdDbDatabase* db);
    // Adds the style to the database's table-style dictionary under the name; returns its id.
    OdDbObjectId postTableStyleToDb(OdDbDatabase* db, const OdString& styleName);

    OdString dxfName() const override { return OdString("TABLESTYLE"); }

protected:
    OdDbTableStyle() = default;
};

typedef OdSmartPtr<OdDbTableStyle> OdDbTableStylePtr;
