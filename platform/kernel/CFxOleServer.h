// The OLE embedding server as the other subsystems see it: whether drawings are embedded in
// containers, and the embedded object of a drawing with the file that backs it.
#pragma once

#include "CFxString.h"

class OdDbDatabase;

// What the other subsystems see of an embedded drawing object; the automation object implements it.
class CFxOleServedObject {
public:
    virtual ~CFxOleServedObject() = default;
    // The file that holds the embedded drawing while it is edited.
    virtual CFxString GetFileName() const = 0;
};

class CFxOleServer {
public:
    virtual ~CFxOleServer() = default;
    // Whether the server serves at least one embedded drawing.
    virtual bool HasObjects() const = 0;
    // The embedded object of that drawing, or null.
    virtual CFxOleServedObject* FindObject(OdDbDatabase* database) const = 0;
    // Takes a closing object off the server's list.
    virtual void RemoveObject(CFxOleServedObject* object) { (void)object; }
};
