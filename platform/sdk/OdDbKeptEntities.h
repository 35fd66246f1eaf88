#pragma once
// Entities of common kinds that drawing files carry and this program keeps as the groups they
// came with, so that they are written back exactly as they were read. Each kind is a class of its
// own, so that selections and the Properties palette tell the kinds apart, and each draws itself
// from its groups: the view shows it, it has extents and picks find it.

#include "OdDbProxyEntity.h"
#include "OdRxClass.h"

#include <memory>

// Class, DXF name, the function that draws the kind from its groups.
#define ODDB_KEPT_ENTITY_KINDS(X)                                                                            \
    X(OdDbKeptPoint, "POINT", drawPoint)                                                                     \
    X(OdDbKeptSolid, "SOLID", drawQuadrilateral)                                                             \
    X(OdDbKeptTrace, "TRACE", drawQuadrilateral)                                                             \
    X(OdDbKeptFace, "3DFACE", drawFace)                                                                      \
    X(OdDbKeptHatch, "HATCH", drawHatch)                                                                     \
    X(OdDbKeptDimension, "DIMENSION", drawDimension)                                                         \
    X(OdDbKeptArcDimension, "ARC_DIMENSION", drawDimension)                                                  \
    X(OdDbKeptLeader, "LEADER", drawLeader)                                                                  \
    X(OdDbKeptMline, "MLINE", drawMline)                                                                     \
    X(OdDbKeptWipeout, "WIPEOUT", drawWipeout)                                                               \
    X(OdDbKeptMLeader, "MULTILEADER", drawMLeader)                                                           \
    X(OdDbKeptTable, "ACAD_TABLE", drawTable)                                                                \
    X(OdDbKeptMesh, "MESH", drawMesh)

// What a kind's draw function may keep between draws of one entity, made from its groups alone:
// dropped whenever the groups change.
using OdDbKeptDrawCache = std::shared_ptr<const void>;

#define ODDB_DECLARE_KEPT_ENTITY(Class, name, draw)                                                          \
    class Class : public OdDbProxyEntity {                                                                   \
        ODRX_DECLARE_MEMBERS(Class);                                                                         \
                                                                                                             \
    public:                                                                                                  \
        /* The name the file gave, or the kind's own for an entity made otherwise (a copy). */               \
        OdString dxfName() const override;                                                                   \
        bool worldDraw(OdGiWorldDraw* wd) const override;                                                    \
        OdResult dxfInFields(OdDbDxfFiler* filer) override;                                                  \
                                                                                                             \
    protected:                                                                                               \
        Class() = default;                                                                                   \
                                                                                                             \
    private:                                                                                                 \
        mutable OdDbKeptDrawCache m_drawCache;                                                               \
    };                                                                                                       \
    typedef OdSmartPtr<Class> Class##Ptr;

ODDB_KEPT_ENTITY_KINDS(ODDB_DECLARE_KEPT_ENTITY)
#undef ODDB_DECLARE_KEPT_ENTITY

// The class that keeps entities of that DXF name (any case); null for other names.
OdRxClass* odDbKeptEntityClass(const OdString& dxfName);
