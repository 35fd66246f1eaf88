/*
 * Ties DXF names to the classes of database objects, in both directions. One table feeds two
 * users: odDbInitialize writes each name onto its class, and classesByDxfName builds the lookup
 * map for the way back. odDbClassForFile settles by flags the two names that several classes
 * share, and leaves every other name to odDbClassByDxfName. Names that odDbInitialize sets outside
 * the table, such as POINT and DIMENSION, are known to their classes but are not found by the
 * lookup.
 */
#include "OdDbInit.h"

#include "OdDb2dPolyline.h"
#include "OdDb3dPolyline.h"
#include "OdDbArc.h"
#include "OdDbAttribute.h"
#include "OdDbBlockBegin.h"
#include "OdDbBlockReference.h"
#include "OdDbMInsertBlock.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDatabase.h"
#include "OdDbDictionary.h"
#include "OdDbDimension.h"
#include "OdDbEllipse.h"
#include "OdDbEvalExpr.h"
#include "OdDbGroup.h"
#include "OdDbKeptEntities.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbLine.h"
#include "OdDbLinetypeTableRecord.h"
#include "OdDbMText.h"
#include "OdDbOle2Frame.h"
#include "OdDbPlotSettings.h"
#include "OdDbPoint.h"
#include "OdDbPolyFaceMesh.h"
#include "OdDbPolygonMesh.h"
#include "OdDbPolyline.h"
#include "OdDbProxyEntity.h"
#include "OdDbProxyObject.h"
#include "OdDbRasterImage.h"
#include "OdDbRasterImageDef.h"
#include "OdDbRay.h"
#include "OdDbSpline.h"
#include "OdDbSymbolTables.h"
#include "OdDbSysVarTable.h"
#include "OdDbTableStyle.h"
#include "OdDbText.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdDbUCSTableRecord.h"
#include "OdDbViewTableRecord.h"
#include "OdDbViewport.h"
#include "OdDbViewportTableRecord.h"
#include "OdDbXline.h"
#include "OdDbXrecord.h"

#include <string>
#include <unordered_map>

namespace {
// A row keeps the function that returns the class and not the class itself, so the table can be
// built before any class exists; the class is asked for only when a row is used.
struct ClassRow {
    const char* dxfName; // empty for classes without objects of their own in files
    OdRxClass* (*desc)();
};

// A name may stand in one row only, because the lookup map keeps the first row of a name and drops
// later ones. Where several classes share a name, the row that carries it is the 2D kind
// (POLYLINE, VERTEX) and the others stay nameless; odDbClassForFile picks among them. A new class
// that files refer to by name needs its name here to be found when reading.
const ClassRow kClasses[] = {
    {"", &OdGiDrawable::desc},
    {"", &OdDbObject::desc},
    {"", &OdDbEntity::desc},
    {"", &OdDbSymbolTable::desc},
    {"", &OdDbSymbolTableRecord::desc},
    {"", &OdDbDatabase::desc},
    {"DICTIONARY", &OdDbDictionary::desc},
    {"PLOTSETTINGS", &OdDbPlotSettings::desc},
    {"LAYOUT", &OdDbLayout::desc},
    {"GROUP", &OdDbGroup::desc},
    {"XRECORD", &OdDbXrecord::desc},
    {"", &OdDbEvalExpr::desc},
    {"TABLESTYLE", &OdDbTableStyle::desc},
    {"IMAGEDEF", &OdDbRasterImageDef::desc},
    {"", &OdDbCurve::desc},
    {"LINE", &OdDbLine::desc},
    {"ARC", &OdDbArc::desc},
    {"CIRCLE", &OdDbCircle::desc},
    {"ELLIPSE", &OdDbEllipse::desc},
    {"SPLINE", &OdDbSpline::desc},
    {"RAY", &OdDbRay::desc},
    {"XLINE", &OdDbXline::desc},
    {"LWPOLYLINE", &OdDbPolyline::desc},
    {"POLYLINE", &OdDb2dPolyline::desc},
    {"", &OdDb3dPolyline::desc},
    {"", &OdDbVertex::desc},
    {"VERTEX", &OdDb2dVertex::desc},
    {"", &OdDb3dPolylineVertex::desc},
    {"", &OdDbPolyFaceMesh::desc},
    {"", &OdDbPolygonMesh::desc},
    {"", &OdDbPolyFaceMeshVertex::desc},
    {"", &OdDbFaceRecord::desc},
    {"", &OdDbPolygonMeshVertex::desc},
    {"SEQEND", &OdDbSequenceEnd::desc},
    {"MTEXT", &OdDbMText::desc},
    {"IMAGE", &OdDbRasterImage::desc},
    {"OLE2FRAME", &OdDbOle2Frame::desc},
    {"TEXT", &OdDbText::desc},
    {"ATTRIB", &OdDbAttribute::desc},
    {"ATTDEF", &OdDbAttributeDefinition::desc},
    {"INSERT", &OdDbBlockReference::desc},
    {"", &OdDbMInsertBlock::desc},
    {"", &OdDbBlockBegin::desc},
    {"", &OdDbBlockEnd::desc},
    {"VIEWPORT", &OdDbViewport::desc},
    {"BLOCK_RECORD", &OdDbBlockTableRecord::desc},
    {"LAYER", &OdDbLayerTableRecord::desc},
    {"LTYPE", &OdDbLinetypeTableRecord::desc},
    {"STYLE", &OdDbTextStyleTableRecord::desc},
    {"VIEW", &OdDbViewTableRecord::desc},
    {"UCS", &OdDbUCSTableRecord::desc},
    {"VPORT", &OdDbViewportTableRecord::desc},
    {"APPID", &OdDbRegAppTableRecord::desc},
    {"DIMSTYLE", &OdDbDimStyleTableRecord::desc},
    {"", &OdDbBlockTable::desc},
    {"", &OdDbLayerTable::desc},
    {"", &OdDbTextStyleTable::desc},
    {"", &OdDbLinetypeTable::desc},
    {"", &OdDbViewTable::desc},
    {"", &OdDbUCSTable::desc},
    {"", &OdDbViewportTable::desc},
    {"", &OdDbRegAppTable::desc},
    {"", &OdDbDimStyleTable::desc},
    {"", &OdDbProxyObject::desc},
    {"", &OdDbProxyEntity::desc},
    {"", &OdDbKeptPoint::desc},
    {"", &OdDbKeptSolid::desc},
    {"", &OdDbKeptTrace::desc},
    {"", &OdDbKeptFace::desc},
    {"", &OdDbKeptHatch::desc},
    {"", &OdDbKeptMPolygon::desc},
    {"", &OdDbKeptDimension::desc},
    {"", &OdDbKeptArcDimension::desc},
    {"", &OdDbKeptLargeRadialDimension::desc},
    {"", &OdDbKeptLeader::desc},
    {"", &OdDbKeptMline::desc},
    {"", &OdDbKeptWipeout::desc},
    {"", &OdDbKeptMLeader::desc},
    {"", &OdDbKeptTable::desc},
    {"", &OdDbKeptMesh::desc},
};
} // namespace

// Calls desc for every row, named or not, since the call stands in the first part of the if;
// testing the name before it would leave the nameless classes untouched. A row whose class is null
// is skipped, whereas the proxy, dimension and point classes named after the loop are used without
// a test and must exist by then.
void odDbInitialize(OdRxDictionary* sysVarDictionary) {
    // The class dictionary answers each class's DXF name, as the entity makers look them up.
    for (const ClassRow& row : kClasses)
        if (OdRxClass* cls = row.desc(); cls && *row.dxfName)
            cls->setDxfName(OdString(row.dxfName));
    // Proxies stand in for kinds the program does not know; in files they keep the kind's own
    // name, so they are named here only, not in the file readers' table.
    OdDbProxyObject::desc()->setDxfName(OdString("ACAD_PROXY_OBJECT"));
    OdDbProxyEntity::desc()->setDxfName(OdString("ACAD_PROXY_ENTITY"));
    // Points and dimensions are made from object data chains; drawing files keep them as the
    // groups they came with.
    for (OdRxClass* cls :
         {OdDbAlignedDimension::desc(), OdDbRotatedDimension::desc(), OdDb2LineAngularDimension::desc(),
          OdDb3PointAngularDimension::desc(), OdDbDiametricDimension::desc(), OdDbRadialDimension::desc(),
          OdDbOrdinateDimension::desc()})
        cls->setDxfName(OdString("DIMENSION"));
    OdDbPoint::desc()->setDxfName(OdString("POINT"));
    // Without a dictionary the classes still get their names; only the system variables are left
    // out.
    if (sysVarDictionary)
        OdDbSysVarTable::registerEntries(sysVarDictionary);
}

namespace {
// A DXF name folded as OdString::iCompare folds it, so that equal keys are names that compare equal.
std::u16string foldedName(const std::u16string& name) {
    // Each UTF-16 unit is folded by itself, so "Line" and "line" both give the key "LINE". The
    // map's keys and the names looked up must both pass through here, or equal names would miss
    // each other.
    std::u16string key(name);
    for (char16_t& c : key)
        c = odToUpper(c);
    return key;
}

// The classes by folded DXF name, made once.
const std::unordered_map<std::u16string, OdRxClass* (*)()>& classesByDxfName() {
    // A local static is built on the first call, and the language makes that happen once even when
    // several threads arrive together. It reads only the table, so it does not depend on
    // odDbInitialize having run.
    static const std::unordered_map<std::u16string, OdRxClass* (*)()> classes = [] {
        std::unordered_map<std::u16string, OdRxClass* (*)()> made;
        for (const ClassRow& row : kClasses)
            if (*row.dxfName)
                made.emplace(foldedName(OdString(row.dxfName).str()), row.desc);
        // The map holds the desc functions uncalled, so building it asks for no class.
        return made;
    }();
    return classes;
}
} // namespace

OdRxClass* odDbClassByDxfName(const OdString& dxfName) {
    const auto& classes = classesByDxfName();
    const auto it = classes.find(foldedName(dxfName.str()));
    // The class is fetched at each lookup, by calling the function found.
    return it == classes.end() ? nullptr : it->second();
}

// The flags matter for POLYLINE and VERTEX only. Bit 64 has a meaning of its own under each name,
// which is why two constants share that value: on a POLYLINE it marks a polyface mesh, on a VERTEX
// a mesh vertex.
OdRxClass* odDbClassForFile(const OdString& dxfName, int flags) {
    // Polylines, meshes and their vertices share one DXF name each; the flags tell the kinds
    // apart, in the order the flags take precedence.
    const int k3d = 8, kMesh = 16, kFaces = 64, kMeshVertex = 64, kFaceRecord = 128, k3dVertex = 32;
    // These two names must be handled before the table is asked, since the table would answer with
    // the 2D kind whatever the flags say.
    if (dxfName.iCompare(OdString("POLYLINE")) == 0) {
        // The first bit found decides: flags 72 (64 + 8) give a polyface mesh, 24 (16 + 8) a
        // polygon mesh, 8 a 3D polyline, and 1 falls through to the 2D one.
        if (flags & kFaces)
            return OdDbPolyFaceMesh::desc();
        if (flags & kMesh)
            return OdDbPolygonMesh::desc();
        return (flags & k3d) ? OdDb3dPolyline::desc() : OdDb2dPolyline::desc();
    }
    if (dxfName.iCompare(OdString("VERTEX")) == 0) {
        // Bit 128 has to be tested before 64, because a polyface mesh vertex carries both: 192
        // gives that vertex, 128 alone a face record, and 64 alone a polygon mesh vertex. In the
        // other order 192 would be taken for a polygon mesh vertex.
        if (flags & kFaceRecord)
            return (flags & kMeshVertex) ? OdDbPolyFaceMeshVertex::desc() : OdDbFaceRecord::desc();
        if (flags & kMeshVertex)
            return OdDbPolygonMeshVertex::desc();
        // With neither mesh bit set, 32 gives a 3D polyline vertex and anything else, 0 included,
        // a 2D vertex.
        return (flags & k3dVertex) ? OdDb3dPolylineVertex::desc() : OdDb2dVertex::desc();
    }
    // The result is null for a name the table does not hold, so callers must test it.
    return odDbClassByDxfName(dxfName);
}
