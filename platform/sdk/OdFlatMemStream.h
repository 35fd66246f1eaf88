#pragma once
// Stream over memory: either a block the caller owns (fixed size, written in place) or a buffer of
// its own that grows as it is written.

#include "OdArray.h"
#include "OdStreamBuf.h"

#include <vector>

class OdFlatMemStream : public OdStreamBuf {
    ODRX_DECLARE_MEMBERS(OdFlatMemStream);

public:
    OdFlatMemStream() = default;

    // A stream over the caller's block, which must outlive it.
    static OdSmartPtr<OdFlatMemStream> createNew(void* block, OdUInt64 size, OdUInt64 position = 0);
    // A stream with its own growing buffer, empty at first.
    static OdSmartPtr<OdFlatMemStream> createNew();

    void init(void* block, OdUInt64 size, OdUInt64 position = 0);
    const OdUInt8* data() const { return m_data; }
    bool ownsBuffer() const { return m_owned; }

    OdUInt64 length() override { return m_size; }
    OdUInt64 tell() override { return m_pos; }
    OdUInt64 seek(OdInt64 offset, OdDb::FilerSeekType whence) override;
    void getBytes(void* buffer, OdUInt32 count) override;
    // Writing past the end grows an own buffer and raises eEndOfFile on a caller's block.
    void putBytes(const void* buffer, OdUInt32 count) override;
    // Cuts an own buffer at the current position.
    void truncate() override;

private:
    void ensureCapacity(OdUInt64 size);

    std::vector<OdUInt8> m_own;
    OdUInt8* m_data = nullptr;
    OdUInt64 m_size = 0;
    OdUInt64 m_pos = 0;
    bool m_owned = true;
};

typedef OdSmartPtr<OdFlatMemStream> OdFlatMemStreamPtr;
