#include "OdDbProxyObject.h"

#include "OdDbFieldIo.h"

ODDB_DEFINE_MEMBERS(OdDbProxyObject, OdDbObject)

OdResBufPtr odDbReadGroupChain(OdDbDxfFiler* filer) {
    OdResBufPtr head, tail;
    while (!filer->atEOF() && !filer->atExtendedData()) {
        int code = filer->nextItem();
        OdResBufPtr rb = odDbReadResBufGroup(filer, code);
        if (tail)
            tail->setNext(rb);
        else
            head = rb;
        tail = rb;
    }
    return head;
}

void odDbWriteGroupChain(OdDbDxfFiler* filer, const OdResBuf* chain) {
    for (OdResBufPtr rb = const_cast<OdResBuf*>(chain); rb; rb = rb->next())
        odDbWriteResBufGroup(filer, rb);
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
    odDbWriteGroupChain(filer, m_data);
}

OdResult OdDbProxyObject::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbObject::dxfInFields(filer);
    if (res != eOk)
        return res;
    m_data = odDbReadGroupChain(filer);
    return eOk;
}
