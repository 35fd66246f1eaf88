/*
 * Keeps a chain of result buffers and files it as DXF groups, one after another. Callers give and
 * get copies, so their chains and the stored one stay apart. Group 280 with the merge style goes
 * before the data, and reading depends on that order.
 */
#include "OdDbXrecord.h"

#include "OdDbFieldIo.h"

ODDB_DEFINE_MEMBERS(OdDbXrecord, OdDbObject)

OdResBufPtr OdDbXrecord::rbChain() const {
    assertReadEnabled();
    return odDbCopyChain(m_data);
}

void OdDbXrecord::setFromRbChain(const OdResBuf* chain) {
    OdResBufPtr copy = odDbCopyChain(chain);
    assertWriteEnabled();
    m_data = copy;
}

void OdDbXrecord::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbObject::dxfOutFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbXrecord"));
    filer->wrInt8(280, m_mergeStyle);
    for (OdResBufPtr rb = m_data; rb; rb = rb->next())
        odDbWriteResBufGroup(filer, rb);
}

OdResult OdDbXrecord::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbObject::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(ODDB_MARKER("AcDbXrecord"));
    // Only the first group can be the merge style; another code is pushed back to be read as data,
    // and a later 280 is data too.
    if (filer->nextItem() == 280)
        m_mergeStyle = filer->rdInt8();
    else
        filer->pushBackItem();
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
    m_data = head;
    return eOk;
}
