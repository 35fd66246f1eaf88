// A filer that reads and writes one drawing object as a chain of the extension API's result
// buffers, one buffer per DXF group; the extension-API host implements it and registers its
// class, and the system services make instances on request.
#pragma once

#include "OdDbDxfFiler.h"

struct kvt_resbufW;

class CFxBagFiler : public OdDbDxfFiler {
    ODRX_DECLARE_MEMBERS(CFxBagFiler);

public:
    // Binds the filer to the database, the drawing version the chain stands for and the chain
    // to read (null to write a new one); the chain stays its owner's.
    virtual void Init(OdDbDatabase* database, int version, kvt_resbufW* chain) = 0;
    virtual void SetIncludesDefaultValues(bool include) = 0;
    // The first buffer of the chain written or read; null for an empty chain.
    virtual kvt_resbufW* GetResBufChain() = 0;
};

typedef OdSmartPtr<CFxBagFiler> CFxBagFilerPtr;
