/*
 * Registers the handler class and moves its compound document to and from streams as raw bytes.
 */
#include "OdOleItemHandler.h"

#include "OdRxClass.h"
#include "OdRxObjectImpl.h"

ODRX_BUILTIN_CONS_DEFINE_MEMBERS(OdOleItemHandler, OdRxObject,
                                 OdRxObjectImpl<OdOleItemHandler>::createObject())

void OdOleItemHandler::getCompoundDocument(OdStreamBuf* stream) const {
    if (!m_document.empty())
        stream->putBytes(m_document.getPtr(), static_cast<OdUInt32>(m_document.size()));
}

void OdOleItemHandler::setCompoundDocument(OdUInt32 size, OdStreamBuf* stream) {
    // Read into a local first, so a throwing read never touches m_document.
    OdBinaryData data;
    data.resize(size);
    if (size)
        stream->getBytes(data.asArrayPtr(), size);
    m_document = data;
}
