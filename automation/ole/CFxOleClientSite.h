// The program's site for an OLE object placed in a drawing while the object is edited in its own
// server application: when the server saves, the site writes the object's new compound document
// back into the drawing's OLE frame and resizes the frame by the change of the object's size.
#pragma once

#include "FxAtlCom.h"
#include "FxOle.h"

#include "OdDbObjectId.h"

#include <cstdint>

class IPersistStorage;
class OdDbOle2Frame;

class CFxOleClientSite : public IOleClientSite, public CComObjectRootEx<CComMultiThreadModel> {
public:
    BEGIN_COM_MAP(CFxOleClientSite)
    COM_INTERFACE_ENTRY(IOleClientSite)
    END_COM_MAP()

    ~CFxOleClientSite();
    HRESULT FinalConstruct() { return S_OK; }
    void FinalRelease();

    // A new site with one reference, or null.
    static CComPtr<IOleClientSite> Create(CFxOleClientSite** site);
    // A new site attached to the object and its frame, with the object's extent as the editing
    // begins; the caller owns the one reference. Null when none can be made.
    static IOleClientSite* CreateFor(IOleObject* object, const OdDbObjectId& frame, int width, int height);

    // The object being edited (one reference kept) and the frame that holds it.
    void Attach(IOleObject* object, const OdDbObjectId& frame);
    // The object's extent in HIMETRIC as the editing begins.
    void SetExtent(int width, int height);

    // IOleClientSite. SaveObject writes the object into its frame: S_OK when it was written or
    // had nothing to write, a failure code when it could not be written.
    HRESULT SaveObject() override;
    HRESULT GetMoniker(DWORD assign, DWORD whichMoniker, IMoniker** moniker) override;
    HRESULT GetContainer(IOleContainer** container) override;
    HRESULT ShowObject() override;
    HRESULT OnShowWindow(BOOL show) override;
    HRESULT RequestNewObjectLayout() override;

private:
    HRESULT WriteBack(IPersistStorage* persist);
    HRESULT WriteIntoFrame(HGLOBAL block);
    void Rescale(OdDbOle2Frame& frame);

    CComPtr<IOleObject> m_object;
    OdDbObjectId m_frame;
    std::int32_t m_extentWidth = 0;
    std::int32_t m_extentHeight = 0;
};
