#pragma once
// Hears of every input request of a document's user input: a Begin when the request starts and
// an End with the status (5100 for an answer) and the value answered. The quiescent pair tells
// that the document is idle at the command prompt, or no longer. The scale-factor and colour
// pairs and the drag pair are part of the interface, although no request of the program fires
// them.

#include "CFxString.h"
#include "OdDbObjectId.h"
#include "OdGePoint3d.h"
#include "OdRxObject.h"

class CFxUserIO;

class CFxInputContextReactor : public OdRxObject {
public:
    virtual void BeginQuiescentState(CFxUserIO* /*userIO*/) {}
    virtual void EndQuiescentState(CFxUserIO* /*userIO*/) {}
    virtual void BeginGetPoint(CFxUserIO*) {}
    virtual void EndGetPoint(int /*status*/, CFxUserIO*, const OdGePoint3d&) {}
    virtual void BeginGetAngle(CFxUserIO*) {}
    virtual void EndGetAngle(int, CFxUserIO*, double) {}
    virtual void BeginGetDistance(CFxUserIO*) {}
    virtual void EndGetDistance(int, CFxUserIO*, double) {}
    virtual void BeginGetOrientation(CFxUserIO*) {}
    virtual void EndGetOrientation(int, CFxUserIO*, double) {}
    virtual void BeginGetCorner(CFxUserIO*) {}
    virtual void EndGetCorner(int, CFxUserIO*, const OdGePoint3d&) {}
    virtual void BeginGetScaleFactor(CFxUserIO*) {}
    virtual void EndGetScaleFactor(int, CFxUserIO*, double) {}
    virtual void BeginGetString(CFxUserIO*) {}
    virtual void EndGetString(int, CFxUserIO*, const CFxString&) {}
    virtual void BeginGetKeyword(CFxUserIO*) {}
    virtual void EndGetKeyword(int, CFxUserIO*, const CFxString&) {}
    virtual void BeginGetInteger(CFxUserIO*) {}
    virtual void EndGetInteger(int, CFxUserIO*, int) {}
    virtual void BeginGetFileName(CFxUserIO*) {}
    virtual void EndGetFileName(int, CFxUserIO*, const CFxString&) {}
    virtual void BeginGetColor(CFxUserIO*) {}
    virtual void EndGetColor(int, CFxUserIO*, int) {}
    virtual void BeginGetReal(CFxUserIO*) {}
    virtual void EndGetReal(int, CFxUserIO*, double) {}
    virtual void BeginEntsel(CFxUserIO*) {}
    virtual void EndEntsel(int, CFxUserIO*, const OdDbObjectIdArray&) {}
    virtual void BeginNentsel(CFxUserIO*) {}
    virtual void EndNentsel(int, CFxUserIO*, const OdDbObjectId&) {}
    virtual void BeginSSGet(CFxUserIO*) {}
    virtual void EndSSGet(int, CFxUserIO*, const OdDbObjectIdArray&) {}
    virtual void BeginDragSequence(CFxUserIO*) {}
    virtual void EndDragSequence(int, CFxUserIO*) {}
};
