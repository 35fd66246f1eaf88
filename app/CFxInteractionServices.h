// The system services that ask the user or hand drawing data to other
// programs: the password of a protected drawing, showing an embedded OLE object
// in its server application, and copying drawing objects to the clipboard as an
// embedded drawing.
#pragma once

#include "CFxString.h"

#include "OdSmartPtr.h"

#include <cstdint>

class CFxDatabase;
class CFxOleHost;
class CFxOleServer;
class OdDbObjectId;
class OdString;
class QMimeData;
class QWidget;

class CFxInteractionServices {
public:
    // Fills the MIME data with the drawing as an embedded object; set by the
    // OLE server when it registers.
    using FillMimeDataHook = bool (*)(CFxOleServer* server, QMimeData* mimeData,
                                      OdSmartPtr<CFxDatabase>& drawing, std::int32_t first,
                                      std::int32_t second);

    // Runs the password prompt for the drawing. True when the user confirmed it;
    // the password is then the entry upper-cased, otherwise it is left as it was.
    static bool GetPassword(const CFxString& drawingName, OdString& password);

    // Shows the OLE frame's object in its server application, the window parented
    // to mainWindow (may be null). False when the id opens no object; an object
    // that is not an OLE frame raises OdError_NotThatKindOfClass. True otherwise,
    // also when the server cannot start; when its class is not registered the
    // user is warned.
    static bool ActivateOleItem(const OdDbObjectId& id, QWidget* mainWindow);

    // Hands the drawing to the OLE server's fill operation; false without a
    // server or a fill operation.
    static bool CopySelectionToClipboard(CFxOleServer* server, QMimeData* mimeData,
                                         OdSmartPtr<CFxDatabase>& drawing, std::int32_t first,
                                         std::int32_t second);

    // The platform's OLE layer; null gives back the default, which knows no
    // server. Not owned.
    static void SetOleHost(CFxOleHost* host);
    static CFxOleHost& GetOleHost();
    static void SetFillMimeDataHook(FillMimeDataHook hook);
    static FillMimeDataHook GetFillMimeDataHook();
};
