// The OLE embedding server as the other subsystems see it: whether drawings are embedded in
// containers, and the embedded object of a drawing with the file that backs it.
#pragma once

#include "CFxString.h"

class OdDbDatabase;

class CFxOleObject {
public:
    virtual ~CFxOleObject() = default;
    // The file that holds the embedded drawing while it is edited.
    virtual CFxString GetFileName() const = 0;
};

class CFxOleServer {
public:
    virtual ~CFxOleServer() = default;
    // Whether the server serves at least one embedded drawing.
    virtual bool HasObjects() const = 0;
    // The embedded object of that drawing, or null.
    virtual CFxOleObject* FindObject(OdDbDatabase* database) const = 0;
};
