#pragma once
// The OLE object behind a frame entity, as the frame keeps it: the compound document that the
// object's server application reads and writes.

#include "OdArray.h"
#include "OdRxObject.h"
#include "OdStreamBuf.h"

class OdOleItemHandler : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdOleItemHandler);

public:
    OdOleItemHandler() = default;

    OdUInt32 getCompoundDocumentDataSize() const { return static_cast<OdUInt32>(m_document.size()); }
    // Writes the compound document into the stream at its position.
    void getCompoundDocument(OdStreamBuf* stream) const;
    // Takes size bytes from the stream's position as the compound document; a stream that ends
    // early raises eEndOfFile and leaves the document as it was.
    void setCompoundDocument(OdUInt32 size, OdStreamBuf* stream);
    const OdBinaryData& compoundDocument() const { return m_document; }
    void setCompoundDocument(const OdBinaryData& document) { m_document = document; }

private:
    OdBinaryData m_document;
};

typedef OdSmartPtr<OdOleItemHandler> OdOleItemHandlerPtr;
