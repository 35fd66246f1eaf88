#pragma once
// Byte stream of the SDK: files and memory blocks read and written through one interface.

#include "OdDbEnums.h"
#include "OdRxObject.h"
#include "OdString.h"

class OdStreamBuf : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdStreamBuf);

public:
    virtual OdString fileName() { return OdString(); }
    virtual OdUInt64 length() = 0;
    virtual OdUInt64 tell() = 0;
    // Moves the position; a target before the start or past the end raises eInvalidInput.
    virtual OdUInt64 seek(OdInt64 offset, OdDb::FilerSeekType whence) = 0;
    virtual bool isEof() { return tell() >= length(); }
    // Reading past the end raises eEndOfFile.
    virtual OdUInt8 getByte();
    virtual void getBytes(void* buffer, OdUInt32 count) = 0;
    virtual void putByte(OdUInt8 value);
    virtual void putBytes(const void* buffer, OdUInt32 count) = 0;
    virtual void truncate() { throw OdError(eNotImplemented); }
    virtual void rewind() { seek(0, OdDb::kSeekFromStart); }
    // Copies the bytes from start to end of this stream to the destination's current position.
    virtual void copyDataTo(OdStreamBuf* dest, OdUInt64 start, OdUInt64 end);
};

typedef OdSmartPtr<OdStreamBuf> OdStreamBufPtr;
