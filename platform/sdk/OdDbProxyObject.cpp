#include "OdDbProxyObject.h"

#include "OdDbFieldIo.h"
#include "OdDbMemoryDxfFiler.h"

ODDB_DEFINE_MEMBERS(OdDbProxyObject, OdDbObject)

bool odDbIsPoint2dGroup(OdDbDxfFiler* filer) {
    OdDbMemoryDxfFiler* memory = dynamic_cast<OdDbMemoryDxfFiler*>(filer);
    return memory && memory->currentIsPoint2d();
}

void odDbWriteKeptGroup(OdDbDxfFiler* filer, const OdResBuf* rb, bool is2d) {
    if (is2d) {
        OdGePoint3d p = rb->getPoint3d();
        filer->wrPoint2d(rb->restype(), OdGePoint2d(p.x, p.y));
    } else {
        odDbWriteResBufGroup(filer, rb);
    }
}

OdResBufPtr odDbReadGroupChain(OdDbDxfFiler* filer, std::vector<bool>& is2d) {
    OdResBufPtr head, tail;
    is2d.clear();
    while (!filer->atEOF() && !filer->atExtendedData()) {
        int code = filer->nextItem();
        OdResBufPtr rb = odDbReadResBufGroup(filer, code);
        is2d.push_back(odDbIsPoint2dGroup(filer));
        if (tail)
            tail->setNext(rb);
        else
            head = rb;
        tail = rb;
    }
    return head;
}

void odDbWriteGroupChain(OdDbDxfFiler* filer, const OdResBuf* chain, const std::vector<bool>& is2d) {
    size_t i = 0;
    for (OdResBufPtr rb = const_cast<OdResBuf*>(chain); rb; rb = rb->next(), ++i)
        odDbWriteKeptGroup(filer, rb, i < is2d.size() && is2d[i]);
}

OdResBufPtr odDbCopyChain(const OdResBuf* chain) {
    OdResBufPtr head, tail;
    for (OdResBufPtr rb = const_cast<OdResBuf*>(chain); rb; rb = rb->next()) {
        OdResBufPtr copy = OdResBuf::newRb(rb->restype());
        copy->copyFrom(rb);
        copy->setNext(nullptr);
        if (tail)
            tail->setNext(copy);
        else
            head = copy;
        tail = copy;
    }
    return head;
}

OdResBufPtr OdDbProxyObject::data() const {
    assertReadEnabled();
    return odDbCopyChain(m_data);
}

void OdDbProxyObject::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbObject::dxfOutFields(filer);
    odDbWriteGroupChain(filer, m_data, m_is2d);
}

OdResult OdDbProxyObject::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbObject::dxfInFields(filer);
    if (res != eOk)
        return res;
    m_data = odDbReadGroupChain(filer, m_is2d);
    return eOk;
}
