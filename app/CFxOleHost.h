// Opening an OLE object placed in a drawing through the platform's OLE layer: the object is
// loaded from the frame's compound document, given the program's names and a client site, and
// shown in its own server application.
#pragma once

#include "CFxString.h"
#include "FxComTypes.h"
#include "FxGlobalMemory.h"

#include "OdDbObjectId.h"
#include "OdaCommon.h"

class IOleClientSite;
class IOleObject;
class QWidget;

class CFxOleHost {
public:
    // An embedded object to show: its compound document (in a global memory block, locked at
    // data), the names the server shows for its container, the frame that holds it in the
    // drawing and the window to parent the server's window.
    struct Item {
        HGLOBAL block = nullptr;
        const OdUInt8* data = nullptr;
        OdUInt64 size = 0;
        CFxString containerApplication;
        CFxString containerObject;
        OdDbObjectId frameId;
        QWidget* parentWindow = nullptr;
    };

    // Makes the client site of an object being edited: attached to the object and its frame,
    // with the object's extent as the editing begins. A new reference, or null.
    using SiteFactory = IOleClientSite* (*)(IOleObject* object, const OdDbObjectId& frame, int width,
                                            int height);

    virtual ~CFxOleHost() = default;

    virtual HRESULT Initialize();
    // Called only after a successful Initialize.
    virtual void Uninitialize();
    // Loads the object from its compound document and shows it in its server application, in a
    // window of its own. REGDB_E_CLASSNOTREG when no server serves the object's class.
    virtual HRESULT ShowInServer(const Item& item);

    // The automation layer's site maker; without one the object is shown without a site, so its
    // saves do not reach the drawing.
    static void SetSiteFactory(SiteFactory factory);
};
