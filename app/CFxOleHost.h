// What opening an embedded OLE object asks of the platform's OLE layer. This
// base is the platform without one: OLE starts, but no server application is
// registered for any object.
#pragma once

#include "CFxString.h"
#include "FxComTypes.h"

#include "OdDbObjectId.h"
#include "OdaCommon.h"

class QWidget;

class CFxOleHost {
public:
    // An embedded object to show: its compound document, the names the server
    // shows for its container, the frame that holds it in the drawing and the
    // window to parent the server's window.
    struct Item {
        const OdUInt8* data = nullptr;
        OdUInt64 size = 0;
        CFxString containerApplication;
        CFxString containerObject;
        OdDbObjectId frameId;
        QWidget* parentWindow = nullptr;
    };

    virtual ~CFxOleHost() = default;

    virtual HRESULT Initialize() { return S_OK; }
    // Called only after a successful Initialize.
    virtual void Uninitialize() {}
    // Loads the object from its compound document and shows it in its server
    // application, in a window of its own.
    virtual HRESULT ShowInServer(const Item&) { return REGDB_E_CLASSNOTREG; }
};
