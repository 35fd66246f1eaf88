#pragma once
// Entities of common kinds that drawing files carry and this program keeps as the groups they
// came with, so that they are written back exactly as they were read. Each kind is a class of its
// own, so that selections and the Properties palette tell the kinds apart, and each draws itself
// from its groups: the view shows it, it has extents and picks find it.

#include "OdDbProxyEntity.h"
#include "OdRxClass.h"

#include <memory>

// Class, DXF name, the function that draws the kind from its groups, and the one that gives its
// edges as curve pieces and smooth curves (getCurveSegments, getSmoothCurves), or none where the
// lines it draws are its edges.
#define ODDB_KEPT_ENTITY_KINDS(X)                                                                            \
    X(OdDbKeptPoint, "POINT", drawPoint, nullptr)                                                            \
    X(OdDbKeptSolid, "SOLID", drawQuadrilateral, nullptr)                                                    \
    X(OdDbKeptTrace, "TRACE", drawQuadrilateral, nullptr)                                                    \
    X(OdDbKeptFace, "3DFACE", drawFace, nullptr)                                                             \
    X(OdDbKeptHatch, "HATCH", drawHatch, hatchEdges)                                                         \
    X(OdDbKeptMPolygon, "MPOLYGON", drawMPolygon, mpolygonEdges)                                             \
    X(OdDbKeptDimension, "DIMENSION", drawDimension, nullptr)                                                \
    X(OdDbKeptArcDimension, "ARC_DIMENSION", drawDimension, nullptr)                                         \
    X(OdDbKeptLargeRadialDimension, "LARGE_RADIAL_DIMENSION", drawDimension, nullptr)                        \
    X(OdDbKeptLeader, "LEADER", drawLeader, nullptr)                                                         \
    X(OdDbKeptMline, "MLINE", drawMline, nullptr)                                                            \
    X(OdDbKeptWipeout, "WIPEOUT", drawWipeout, nullptr)                                                      \
    X(OdDbKeptMLeader, "MULTILEADER", drawMLeader, nullptr)                                                  \
    X(OdDbKeptTable, "ACAD_TABLE", drawTable, nullptr)                                                       \
    X(OdDbKeptMesh, "MESH", drawMesh, nullptr)

// What a kind's draw function may keep between draws of one entity, made from its groups alone:
// dropped whenever the groups change.
using OdDbKeptDrawCache = std::shared_ptr<const void>;

#define ODDB_DECLARE_KEPT_ENTITY(Class, name, draw, edges)                                                   \
    class Class : public OdDbProxyEntity {                                                                   \
        ODRX_DECLARE_MEMBERS(Class);                                                                         \
                                                                                                             \
    public:                                                                                                  \
        /* The name the file gave, or the kind's own for an entity made otherwise (a copy). */               \
        OdString dxfName() const override;                                                                   \
        bool worldDraw(OdGiWorldDraw* wd) const override;                                                    \
        OdResult dxfInFields(OdDbDxfFiler* filer) override;                                                  \
        void getCurveSegments(OdGeCurveSegments& segments, OdGsMarker gsMarker = 0) const override;          \
        void getSmoothCurves(std::vector<OdGeSmoothCurve>& curves) const override;                           \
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
