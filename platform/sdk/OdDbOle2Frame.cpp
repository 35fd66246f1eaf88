#include "OdDbOle2Frame.h"

ODDB_DEFINE_MEMBERS(OdDbOle2Frame, OdDbEntity)

OdUInt32 OdDbOle2Frame::getCompoundDocumentDataSize() const {
    assertReadEnabled();
    return static_cast<OdUInt32>(m_document.size());
}

void OdDbOle2Frame::getCompoundDocument(OdStreamBuf* stream) const {
    assertReadEnabled();
    if (!m_document.empty())
        stream->putBytes(m_document.getPtr(), static_cast<OdUInt32>(m_document.size()));
}

void OdDbOle2Frame::setCompoundDocument(OdUInt32 size, OdStreamBuf* stream) {
    OdBinaryData data;
    data.resize(size);
    if (size)
        stream->getBytes(data.asArrayPtr(), size);
    assertWriteEnabled();
    m_document = data;
}

void OdDbOle2Frame::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString("AcDbOle2Frame"));
    ODDB_OLE_FIELDS(ODDB_FIELD_OUT)
    filer->wrInt32(90, static_cast<OdInt32>(m_document.size()));
    // Binary groups carry at most 127 bytes each, as in drawing files.
    for (unsigned pos = 0; pos < m_document.size(); pos += 127) {
        OdBinaryData chunk;
        for (unsigned i = pos; i < m_document.size() && i < pos + 127; ++i)
            chunk.push_back(m_document[i]);
        filer->wrBinaryChunk(310, chunk);
    }
}

OdResult OdDbOle2Frame::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbEntity::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(OdString("AcDbOle2Frame"));
    m_document.clear();
    while (!filer->atEndOfObject()) {
        switch (filer->nextItem()) {
            ODDB_OLE_FIELDS(ODDB_FIELD_IN)
        case 310:
            m_document.append(filer->rdBinaryChunk());
            break;
        case 90:
            filer->rdInt32(); // the size is that of the chunks
            break;
        default:
            break;
        }
    }
    return eOk;
}
