/*
 * Holds a node's id and its last value, and files both in one subclass section after the base
 * class's data. Values are copied on the way in and on the way out, so a caller's buffer and the
 * stored one stay separate.
 */
#include "OdDbEvalExpr.h"

#include "OdDbFieldIo.h"

ODDB_DEFINE_MEMBERS(OdDbEvalExpr, OdDbObject)

namespace {
const int kNodeIdCode = 90;

// Cutting the next link leaves a single group, whatever chain rb heads; null gives null.
OdResBufPtr copyFirst(const OdResBuf* rb) {
    if (!rb)
        return OdResBufPtr();
    OdResBufPtr copy = OdResBuf::newRb(rb->restype());
    copy->copyFrom(rb);
    copy->setNext(nullptr);
    return copy;
}
} // namespace

OdInt32 OdDbEvalExpr::nodeId() const {
    assertReadEnabled();
    return m_nodeId;
}

void OdDbEvalExpr::setNodeId(OdInt32 id) {
    assertWriteEnabled();
    m_nodeId = id;
}

OdResBufPtr OdDbEvalExpr::value() const {
    assertReadEnabled();
    return copyFirst(m_value);
}

void OdDbEvalExpr::setValue(const OdResBuf* value) {
    OdResBufPtr copy = copyFirst(value);
    assertWriteEnabled();
    m_value = copy;
}

void OdDbEvalExpr::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbObject::dxfOutFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbEvalExpr"));
    filer->wrInt32(kNodeIdCode, m_nodeId);
    if (m_value)
        odDbWriteResBufGroup(filer, m_value);
}

// The node id comes first; the first group after it, up to the next section, is the value.
OdResult OdDbEvalExpr::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbObject::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(ODDB_MARKER("AcDbEvalExpr"));
    m_value = OdResBufPtr();
    bool first = true;
    while (!filer->atEndOfObject()) {
        const int code = filer->nextItem();
        // Only the first group can be the id, because a value may itself have code 90: groups 90,
        // 90 give the id and then an integer value. Groups after the value are passed over.
        if (first && code == kNodeIdCode)
            m_nodeId = filer->rdInt32();
        else if (!m_value)
            m_value = odDbReadResBufGroup(filer, code);
        first = false;
    }
    return eOk;
}
