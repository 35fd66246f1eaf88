#pragma once
// A layout: a named tab (the model tab or a paper sheet) tied to the block that holds its
// entities. Files name that block with a 330 group in the layout's own section.

#include "OdDbFieldIo.h"
#include "OdDbObject.h"

#define ODDB_LAYOUT_FIELDS(X)                                                                                \
    X(OdString, getLayoutName, setLayoutName, 1, OdString())                                                 \
    X(OdInt16, getTabOrder, setTabOrder, 71, 0)                                                              \
    X(OdDbObjectId, getBlockTableRecordId, setBlockTableRecordId, 330, OdDbObjectId())                       \
    X(OdDbObjectId, activeViewportId, setActiveViewportId, 331, OdDbObjectId())

class OdDbLayout : public OdDbObject {
    ODRX_DECLARE_MEMBERS(OdDbLayout);
    ODDB_DECLARE_FIELDS(ODDB_LAYOUT_FIELDS)

    OdString dxfName() const override { return OdString("LAYOUT"); }

protected:
    OdDbLayout() = default;
};

typedef OdSmartPtr<OdDbLayout> OdDbLayoutPtr;
