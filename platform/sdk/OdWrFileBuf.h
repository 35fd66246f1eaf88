#pragma once
// A stream that writes a file, the stream drawings are saved through. open takes the share
// mode, the access (Oda::kFileWrite) and the creation disposition (Oda::kCreateAlways replaces
// the file).

#include "OdFileStreamBuf.h"

class OdWrFileBuf : public OdFileStreamBuf {
    ODRX_DECLARE_MEMBERS(OdWrFileBuf);

public:
    using OdFileStreamBuf::open;
    // False when the file cannot be opened so; the share mode is not enforced on this platform.
    bool open(const OdString& fileName, Oda::FileShareMode shareMode, int accessMode,
              Oda::FileCreationDisposition disposition);
};

typedef OdSmartPtr<OdWrFileBuf> OdWrFileBufPtr;
