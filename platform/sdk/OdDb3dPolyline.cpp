/*
 * Reads, writes and edits a polyline whose points live in separate vertex entities. The polyline
 * itself stores flags and a curve type, so transforms and grip moves open the vertices and rewrite
 * their positions. Grip points are read from the kept vertex records instead.
 */
#include "OdDb3dPolyline.h"
#include "OdDbFieldIo.h"

// Registered under OdDbCurve although the C++ base is OdDbVertexListCurve.
ODDB_DEFINE_MEMBERS(OdDb3dPolyline, OdDbCurve)

OdDbObjectId OdDb3dPolyline::appendVertex(OdDb3dPolylineVertex* vertex) {
    return appendVertexEntity(vertex);
}

std::vector<OdDb3dPolylineVertexPtr> OdDb3dPolyline::vertices() const {
    return verticesOf<OdDb3dPolylineVertex>();
}

void OdDb3dPolyline::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDb3dPolyline"));
    // Group 66 tells readers that vertex entities follow, and the point in group 10 is a
    // placeholder. dxfInFields reads both and drops the values.
    filer->wrInt16(66, 1);
    filer->wrPoint3d(10, OdGePoint3d(0.0, 0.0, 0.0));
    filer->wrInt16(70, m_flags);
    if (m_curveType != 0)
        filer->wrInt16(75, m_curveType);
}

OdResult OdDb3dPolyline::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbEntity::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(ODDB_MARKER("AcDb3dPolyline"));
    // The 3D mark is set before reading, so it holds even when the file has no group 70.
    m_flags = k3dPolyline;
    m_curveType = 0;
    while (!filer->atEndOfObject()) {
        switch (filer->nextItem()) {
        case 66:
            filer->rdInt16();
            break;
        case 10:
            filer->rdPoint3d(); // always the origin
            break;
        case 70:
            // Adds the 3D mark to whatever the file gives: flags 1 (closed) become 9.
            m_flags = static_cast<OdInt16>(filer->rdInt16() | k3dPolyline);
            break;
        case 75:
            m_curveType = filer->rdInt16();
            break;
        default:
            break;
        }
    }
    return eOk;
}

OdResult OdDb3dPolyline::transformBy(const OdGeMatrix3d& xform) {
    assertWriteEnabled();
    // The vertices are opened for write because setPosition demands it. With no vertices the loop
    // does nothing and the result is still eOk.
    for (const OdDbVertexPtr& v : m_vertices.vertices(OdDb::kForWrite)) {
        OdDb3dPolylineVertex* p = static_cast<OdDb3dPolylineVertex*>(v.get());
        p->setPosition(xform * p->position());
    }
    return eOk;
}

OdResult OdDb3dPolyline::getGripPoints(OdGePoint3dArray& grips) const {
    assertReadEnabled();
    // Records of other vertex kinds are skipped, so a grip's number counts the polyline's own
    // vertices and not the places in the list.
    for (const OdDbKeptVertex& v : m_vertices.kept())
        if (isOwnVertex(v))
            grips.append(v.position);
    return eOk;
}

OdResult OdDb3dPolyline::moveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
    // moveVerticesAt finds the vertices for the indices and gives the result code; the function
    // passed in just shifts one vertex by the offset.
    return moveVerticesAt(indices, [&](OdDbVertex* vertex) {
        OdDb3dPolylineVertex* v = static_cast<OdDb3dPolylineVertex*>(vertex);
        v->setPosition(v->position() + offset);
    });
}
