// The kernel's file stream: an SDK file stream that remembers how it shares its file.
#pragma once

#include "OdFileStreamBuf.h"

class CFxFileBuf : public OdFileStreamBuf {
public:
    // A new stream, not yet open on a file.
    static OdSmartPtr<CFxFileBuf> createObject();

    // Opens the file as OdFileStreamBuf::open does and keeps the share mode.
    bool open(const OdString& fileName, int accessMode, Oda::FileShareMode shareMode,
              Oda::FileCreationDisposition disposition);

    // What the stream reserves of its file: -1 nothing (opened for reading only), 1 writing.
    // A drawing read from a stream that reserves nothing and shares its file with every other
    // writer (share mode deny-none) is one that others may change too, so it is not held.
    virtual int Reservation() const;

    // The Oda::FileShareMode the stream was opened with.
    int getShareMode() const { return m_shareMode; }

private:
    int m_shareMode = Oda::kShareDenyNo;
    bool m_write = false;
};
