/*
 * Turns an object's DXF groups into a linked chain and writes such a chain back. Reading fills a
 * list of flags in step with the chain and writing walks both together, so the two must stay a
 * pair. Callbacks let a caller take over single groups; the proxy object passes none.
 */
#include "OdDbProxyObject.h"

#include "OdDbFieldIo.h"
#include "OdDbMemoryDxfFiler.h"

ODDB_DEFINE_MEMBERS(OdDbProxyObject, OdDbObject)

bool odDbIsPoint2dGroup(OdDbDxfFiler* filer) {
    OdDbMemoryDxfFiler* memory = dynamic_cast<OdDbMemoryDxfFiler*>(filer);
    return memory && memory->currentIsPoint2d();
}

namespace {
// Writes one kept group, a 2D point without z.
void writeKeptGroup(OdDbDxfFiler* filer, const OdResBuf* rb, bool is2d) {
    if (is2d) {
        OdGePoint3d p = rb->getPoint3d();
        filer->wrPoint2d(rb->restype(), OdGePoint2d(p.x, p.y));
    } else {
        odDbWriteResBufGroup(filer, rb);
    }
}
} // namespace

OdResBufPtr odDbReadGroupChain(OdDbDxfFiler* filer, std::vector<bool>& is2d,
                               const OdDbOwnGroupReader& readOwn) {
    OdResBufPtr head, tail;
    is2d.clear();
    while (!filer->atEOF() && !filer->atExtendedData()) {
        int code = filer->nextItem();
        // readOwn must leave the filer untouched when it returns null, since the same group is
        // then read below.
        OdResBufPtr rb = readOwn ? readOwn(filer, code) : OdResBufPtr();
        if (rb) {
            is2d.push_back(false);
        } else {
            rb = odDbReadResBufGroup(filer, code);
            // Asked after the read, about the group just taken; a 2D point between two strings
            // gives false, true, false.
            is2d.push_back(odDbIsPoint2dGroup(filer));
        }
        if (tail)
            tail->setNext(rb);
        else
            head = rb;
        tail = rb;
    }
    return head;
}

void odDbWriteGroupChain(OdDbDxfFiler* filer, const OdResBuf* chain, const std::vector<bool>& is2d,
                         const OdDbOwnGroupWriter& writeOwn,
                         const std::function<void(OdDbDxfFiler*, const OdResBuf*)>& before) {
    size_t i = 0;
    for (OdResBufPtr rb = const_cast<OdResBuf*>(chain); rb; rb = rb->next(), ++i) {
        if (before)
            before(filer, rb);
        // A group past the end of is2d counts as not 2D and is written whole.
        if (!writeOwn || !writeOwn(filer, rb->restype()))
            writeKeptGroup(filer, rb, i < is2d.size() && is2d[i]);
    }
    // Runs for an empty chain too.
    if (before)
        before(filer, nullptr);
}

void OdDbProxyObject::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbObject::dxfOutFields(filer);
    odDbWriteGroupChain(filer, m_data, m_is2d);
}

OdResult OdDbProxyObject::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbObject::dxfInFields(filer);
    // On failure the groups kept earlier stay.
    if (res != eOk)
        return res;
    m_data = odDbReadGroupChain(filer, m_is2d);
    return eOk;
}
