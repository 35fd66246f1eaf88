#include "CFxOleClientSite.h"

#include "FxGlobalMemory.h"
#include "FxStorage.h"

#include "OdDbOle2Frame.h"
#include "OdError.h"
#include "OdFlatMemStream.h"
#include "OdRxObjectImpl.h"

namespace {

// Unlocks a locked global block when the write ends, however it ends.
class BlockLock {
public:
    explicit BlockLock(HGLOBAL block) : m_block(block), m_data(GlobalLock(block)) {}
    ~BlockLock() {
        if (m_data)
            GlobalUnlock(m_block);
    }
    BlockLock(const BlockLock&) = delete;
    BlockLock& operator=(const BlockLock&) = delete;
    void* Data() const { return m_data; }

private:
    HGLOBAL m_block;
    void* m_data;
};

} // namespace

CFxOleClientSite::~CFxOleClientSite() {
    m_object.Release();
}

void CFxOleClientSite::FinalRelease() {
    m_object.Release();
}

CComPtr<IOleClientSite> CFxOleClientSite::Create(CFxOleClientSite** site) {
    CComObject<CFxOleClientSite>* object = nullptr;
    if (FAILED(CComObject<CFxOleClientSite>::CreateInstance(&object)))
        return CComPtr<IOleClientSite>();
    if (site)
        *site = object;
    return CComPtr<IOleClientSite>(object);
}

IOleClientSite* CFxOleClientSite::CreateFor(IOleObject* object, const OdDbObjectId& frame, int width,
                                            int height) {
    CFxOleClientSite* site = nullptr;
    CComPtr<IOleClientSite> reference = Create(&site);
    if (!site)
        return nullptr;
    site->Attach(object, frame);
    site->SetExtent(width, height);
    return reference.Detach();
}

void CFxOleClientSite::Attach(IOleObject* object, const OdDbObjectId& frame) {
    m_frame = frame;
    m_object = object;
}

void CFxOleClientSite::SetExtent(int width, int height) {
    m_extentWidth = width;
    m_extentHeight = height;
}

HRESULT CFxOleClientSite::SaveObject() {
    CComPtr<IPersistStorage> persist;
    if (!m_object ||
        FAILED(m_object->QueryInterface(uuidof<IPersistStorage>(), reinterpret_cast<void**>(&persist))))
        return E_FAIL;
    if (persist->IsDirty() != S_OK)
        return S_OK;
    return WriteBack(persist);
}

// The object saves itself into a new compound file on memory, which then becomes the frame's
// compound document.
HRESULT CFxOleClientSite::WriteBack(IPersistStorage* persist) {
    CComPtr<ILockBytes> bytes;
    HRESULT hr = CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes);
    if (FAILED(hr))
        return hr;
    CComPtr<IStorage> storage;
    hr =
        StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, &storage);
    if (SUCCEEDED(hr))
        hr = OleSave(persist, storage, FALSE);
    if (SUCCEEDED(hr))
        hr = storage->Commit(STGC_DEFAULT);
    HGLOBAL block = nullptr;
    if (SUCCEEDED(hr))
        hr = GetHGlobalFromILockBytes(bytes, &block);
    if (SUCCEEDED(hr))
        hr = WriteIntoFrame(block);
    storage.Release();
    return hr;
}

HRESULT CFxOleClientSite::WriteIntoFrame(HGLOBAL block) {
    const size_t size = GlobalSize(block);
    const BlockLock lock(block);
    if (!lock.Data() || size > UINT32_MAX)
        return E_FAIL;
    // The frame is changed only when the whole document could be taken; an id that names no OLE
    // frame leaves the drawing as it was.
    try {
        OdDbObjectPtr object = m_frame.openObject(OdDb::kForWrite);
        if (object.isNull())
            return E_FAIL;
        OdDbOle2FramePtr frame = object;
        const OdOleItemHandlerPtr handler = frame->getItemHandler();
        OdStaticRxObject<OdFlatMemStream> stream;
        stream.init(lock.Data(), size, 0);
        frame->setCompoundDocument(static_cast<OdUInt32>(size), &stream);
        Rescale(*frame);
    } catch (const OdError&) {
        return E_FAIL;
    }
    return S_OK;
}

// The frame keeps its upper-left corner and the directions of its edges; the lengths of the
// edges follow the change of the object's extent since the last size the frame was given.
void CFxOleClientSite::Rescale(OdDbOle2Frame& frame) {
    SIZEL extent;
    if (FAILED(m_object->GetExtent(DVASPECT_CONTENT, &extent)))
        return;
    // An object that began with no size gives no ratio to scale by.
    if (m_extentWidth == 0 || m_extentHeight == 0) {
        SetExtent(extent.cx, extent.cy);
        return;
    }
    OdRectangle3d corners;
    frame.position(corners);
    OdGeVector3d across = corners.upRight - corners.upLeft;
    OdGeVector3d down = corners.lowLeft - corners.upLeft;
    const double width = across.length() / m_extentWidth * extent.cx;
    const double height = down.length() / m_extentHeight * extent.cy;
    across.normalize(OdGeContext::gTol);
    down.normalize(OdGeContext::gTol);
    corners.upRight = corners.upLeft + across * width;
    corners.lowRight = corners.upRight + down * height;
    corners.lowLeft = corners.lowRight - across * width;
    frame.setPosition(corners);
    // The next save scales from the size just given, not again from the first one.
    SetExtent(extent.cx, extent.cy);
}

HRESULT CFxOleClientSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
    if (moniker)
        *moniker = nullptr;
    return E_NOTIMPL;
}

HRESULT CFxOleClientSite::GetContainer(IOleContainer** container) {
    if (container)
        *container = nullptr;
    return E_NOTIMPL;
}

HRESULT CFxOleClientSite::ShowObject() {
    return S_OK;
}

HRESULT CFxOleClientSite::OnShowWindow(BOOL) {
    return S_OK;
}

HRESULT CFxOleClientSite::RequestNewObjectLayout() {
    return E_NOTIMPL;
}
