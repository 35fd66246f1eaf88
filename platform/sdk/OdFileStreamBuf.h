#pragma once
// Stream over a file on disk.

#include "OdStreamBuf.h"
#include "OdaFileModes.h"

#include <cstdio>

class OdFileStreamBuf : public OdStreamBuf {
    ODRX_DECLARE_MEMBERS(OdFileStreamBuf);

public:
    OdFileStreamBuf() = default;
    ~OdFileStreamBuf() override;

    // Opens the file; false when it cannot be opened in that mode or is not a regular
    // file (never blocks on a FIFO or device). accessMode holds the Oda::FileAccessMode bits.
    bool open(const OdString& fileName, int accessMode, Oda::FileCreationDisposition disposition);
    void close();
    bool isOpen() const { return m_file != nullptr; }
    // The open file's descriptor, -1 when none is open.
    int descriptor() const { return m_file ? fileno(m_file) : -1; }

    OdString fileName() override { return m_name; }
    OdUInt64 length() override;
    OdUInt64 tell() override;
    OdUInt64 seek(OdInt64 offset, OdDb::FilerSeekType whence) override;
    void getBytes(void* buffer, OdUInt32 count) override;
    void putBytes(const void* buffer, OdUInt32 count) override;

private:
    void requireOpen() const;
    void switchTo(int op);

    std::FILE* m_file = nullptr;
    OdString m_name;
    int m_lastOp = 0; // 0 none or positioned, 1 read, 2 write
};

typedef OdSmartPtr<OdFileStreamBuf> OdFileStreamBufPtr;
