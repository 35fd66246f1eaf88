/*
 * Implements a stream over one contiguous memory block, either a caller's block of fixed size or
 * the stream's own buffer m_own, which grows on writing; m_owned tells which. The methods keep
 * m_pos at or below m_size, and the bounds checks rely on that.
 */
#include "OdFlatMemStream.h"

#include "OdRxClass.h"
#include "OdRxObjectImpl.h"

#include <cstring>

ODRX_BUILTIN_CONS_DEFINE_MEMBERS(OdFlatMemStream, OdStreamBuf,
                                 OdRxObjectImpl<OdFlatMemStream>::createObject())

OdFlatMemStreamPtr OdFlatMemStream::createNew(void* block, OdUInt64 size, OdUInt64 position) {
    OdFlatMemStreamPtr s = OdRxObjectImpl<OdFlatMemStream>::createObject();
    s->init(block, size, position);
    return s;
}

OdFlatMemStreamPtr OdFlatMemStream::createNew() {
    return OdRxObjectImpl<OdFlatMemStream>::createObject();
}

void OdFlatMemStream::init(void* block, OdUInt64 size, OdUInt64 position) {
    // Both checks come before any member changes, so a throw leaves the stream as it was. The
    // block is not copied and must outlive its use here.
    if (!block && size)
        throw OdError(eNullObjectPointer);
    if (position > size)
        throw OdError(eInvalidInput);
    m_own.clear();
    m_owned = false;
    m_data = static_cast<OdUInt8*>(block);
    m_size = size;
    m_pos = position;
}

OdUInt64 OdFlatMemStream::seek(OdInt64 offset, OdDb::FilerSeekType whence) {
    OdInt64 base = whence == OdDb::kSeekFromStart     ? 0
                   : whence == OdDb::kSeekFromCurrent ? static_cast<OdInt64>(m_pos)
                                                      : static_cast<OdInt64>(m_size);
    OdInt64 target = base + offset;
    if (target < 0 || static_cast<OdUInt64>(target) > m_size)
        throw OdError(eInvalidInput);
    m_pos = static_cast<OdUInt64>(target);
    return m_pos;
}

void OdFlatMemStream::getBytes(void* buffer, OdUInt32 count) {
    if (count == 0)
        return;
    // Subtracting avoids the overflow that m_pos + count could have.
    if (count > m_size - m_pos)
        throw OdError(eEndOfFile);
    std::memcpy(buffer, m_data + m_pos, count);
    m_pos += count;
}

void OdFlatMemStream::ensureCapacity(OdUInt64 size) {
    if (size <= m_own.size())
        return;
    // Doubles, with 256 as the smallest size: from empty, 10 bytes give 256; from 256, 300 give
    // 512 and 1000 give 1000.
    OdUInt64 grown = m_own.size() * 2;
    m_own.resize(grown > size ? grown : (size < 256 ? 256 : size));
    // The resize may have moved the buffer.
    m_data = m_own.data();
}

void OdFlatMemStream::putBytes(const void* buffer, OdUInt32 count) {
    if (count == 0)
        return;
    OdUInt64 end = m_pos + count;
    if (end > m_size) {
        if (!m_owned)
            throw OdError(eEndOfFile);
        ensureCapacity(end);
        m_size = end;
    }
    std::memcpy(m_data + m_pos, buffer, count);
    m_pos = end;
}

void OdFlatMemStream::truncate() {
    if (!m_owned)
        throw OdError(eNotApplicable);
    // The bytes beyond stay in m_own, so later writes can reuse the space.
    m_size = m_pos;
}
