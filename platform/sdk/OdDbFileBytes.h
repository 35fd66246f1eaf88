#pragma once
// The bytes of a drawing file while it is read. A file on disk is mapped rather than copied, and
// the reader gives back the pages it has passed, so that reading a large file does not hold the
// whole file in memory beside the drawing it becomes; any other stream is copied into memory.
// A mapped file that another program cuts short meanwhile makes the read fail, not the process.

#include "OdStreamBuf.h"

#include <cstddef>
#include <memory>

class OdDbFileBytes {
public:
    // The bytes from the stream's position to its end.
    OdDbFileBytes(OdStreamBuf* stream, size_t size);
    ~OdDbFileBytes();
    OdDbFileBytes(const OdDbFileBytes&) = delete;
    OdDbFileBytes& operator=(const OdDbFileBytes&) = delete;

    const char* data() const { return m_data; }
    size_t size() const { return m_size; }

    // The reader has passed the bytes before upTo on its way through the file: their pages may
    // go. Reading them again later is allowed (a mapped file reads them back from the disk cache).
    // Raises eFileAccessErr when the mapped file was cut short during the read.
    void passed(const char* upTo);
    // The same check, for the end of the read.
    void checkWhole() const;

private:
    bool map(int descriptor, size_t offset);
    // Maps in the file's pages from the position (in the mapping) some way ahead.
    void populateAhead(size_t position);

    const char* m_data = nullptr;
    size_t m_size = 0;
    std::unique_ptr<char[]> m_copy;
    void* m_map = nullptr;
    size_t m_mapSize = 0;
    size_t m_mapOffset = 0;  // of the stream's position in the mapping
    size_t m_released = 0;   // mapping bytes already given back in this pass
    size_t m_populated = 0;  // mapping bytes mapped in ahead of the reader in this pass
    bool m_populate = true;  // false once the system refused to map pages in ahead
    void* m_guard = nullptr; // the mapping's slot in the guard against a file cut short
};
