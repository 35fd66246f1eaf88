#pragma once
// The objects that stand for the start and the end of a block's definition in drawing files
// (BLOCK and ENDBLK). Each block record owns one of each. The begin object's groups are the
// record's: its base point, description and path go to the record and come from it.

#include "OdDbEntity.h"

class OdDbBlockBegin : public OdDbEntity {
    ODRX_DECLARE_MEMBERS(OdDbBlockBegin);

public:
    OdString dxfName() const override { return OdString("BLOCK"); }
    // Name (2, 3), flags (70), base point (10), path (1) and description (4) of the owner record.
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    // The base point, path and description go to the owner record; name and flags are the
    // record's own business and are not changed here.
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbBlockBegin() = default;
};

typedef OdSmartPtr<OdDbBlockBegin> OdDbBlockBeginPtr;

class OdDbBlockEnd : public OdDbEntity {
    ODRX_DECLARE_MEMBERS(OdDbBlockEnd);

public:
    OdString dxfName() const override { return OdString("ENDBLK"); }
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbBlockEnd() = default;
};

typedef OdSmartPtr<OdDbBlockEnd> OdDbBlockEndPtr;
