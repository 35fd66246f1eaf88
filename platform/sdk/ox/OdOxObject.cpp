#include "OdOxObject.h"

#include "CComTypeInfoHolder.h"
#include "FxAtlCom.h"
#include "FxOleAuto.h"
#include "OdDbEntity.h"
#include "OdDbHandle.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbLinetypeTableRecord.h"
#include "OdDbObject.h"
#include "OdDbSymbolTables.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdDbUCSTableRecord.h"
#include "OdDbViewport.h"
#include "OdDbViewportTableRecord.h"
#include "OdRxClass.h"
#include "QDAR_AC_X.h"

#include <mutex>
#include <set>

namespace {

// The ids handed out through ObjectID, so that an id coming back from a client is checked
// before it is used as a pointer.
std::mutex g_knownMutex;
std::set<OdDbStub*> g_known;

void RememberId(const OdDbObjectId& id) {
    std::lock_guard<std::mutex> lock(g_knownMutex);
    g_known.insert(id.stub());
}

BSTR ToBstr(const OdString& text) {
    return SysAllocStringLen(text.c_str(), static_cast<UINT>(text.getLength()));
}

// The members every object of the layer shares, over the typed interface I.
template <class I>
class OdOxObjectBase : public IDispatchImpl<I, &I::kIid, &LIBID_QDAR_AC_X, kQDAR_AC_XMajor, kQDAR_AC_XMinor>,
                       public IOdOxObjectIdentity,
                       public CComObjectRootEx<CComMultiThreadModel> {
public:
    void Bind(const OdDbObjectId& id, IDispatch* application) {
        m_id = id;
        m_application = application;
        RememberId(id);
    }

    HRESULT get_Handle(BSTR* handle) override {
        if (!handle)
            return E_INVALIDARG;
        *handle = ToBstr(m_id.getHandle().ascii());
        return S_OK;
    }
    HRESULT get_ObjectName(BSTR* name) override {
        if (!name)
            return E_INVALIDARG;
        OdDbObjectPtr object = m_id.openObject(OdDb::kForRead, true);
        if (object.isNull())
            return E_FAIL;
        *name = ToBstr(object->isA()->name());
        return S_OK;
    }
    HRESULT get_ObjectID(LONG_PTR* value) override {
        if (!value)
            return E_INVALIDARG;
        *value = reinterpret_cast<LONG_PTR>(m_id.stub());
        return S_OK;
    }

    HRESULT GetDatabase(OdDbDatabase** database) override {
        if (!database)
            return E_INVALIDARG;
        *database = m_id.database();
        return S_OK;
    }
    HRESULT GetObjectId(OdDbObjectId* id) override {
        if (!id)
            return E_INVALIDARG;
        *id = m_id;
        return S_OK;
    }

protected:
    OdDbObjectId m_id;
    IDispatch* m_application = nullptr;
};

// An object whose typed interface adds nothing to IAcadObject.
template <class I> class OdOxObject : public OdOxObjectBase<I> {
public:
    BEGIN_COM_MAP(OdOxObject)
    COM_INTERFACE_ENTRY2(IUnknown, I)
    COM_INTERFACE_ENTRY2(IDispatch, I)
    COM_INTERFACE_ENTRY2(IAcadObject, I)
    COM_INTERFACE_ENTRY(I)
    COM_INTERFACE_ENTRY(IOdOxObjectIdentity)
    END_COM_MAP()
};

// A named record: its typed interface adds Name, the record's name.
template <class I, class Base = IAcadObject> class OdOxNamedObject : public OdOxObjectBase<I> {
public:
    BEGIN_COM_MAP(OdOxNamedObject)
    COM_INTERFACE_ENTRY2(IUnknown, I)
    COM_INTERFACE_ENTRY2(IDispatch, I)
    COM_INTERFACE_ENTRY2(IAcadObject, I)
    COM_INTERFACE_ENTRY2(Base, I)
    COM_INTERFACE_ENTRY(I)
    COM_INTERFACE_ENTRY(IOdOxObjectIdentity)
    END_COM_MAP()

    HRESULT get_Name(BSTR* name) override {
        if (!name)
            return E_INVALIDARG;
        OdDbObjectPtr object = this->m_id.openObject(OdDb::kForRead);
        if (object.isNull())
            return E_FAIL;
        if (OdDbLayoutPtr layout = OdDbLayout::cast(object))
            *name = ToBstr(layout->getLayoutName());
        else if (OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(object))
            *name = ToBstr(record->getName());
        else
            *name = SysAllocString(u"");
        return S_OK;
    }
};

template <class Object> IUnknown* Make(const OdDbObjectId& id, IDispatch* application) {
    CComObject<Object>* made = nullptr;
    if (FAILED(CComObject<Object>::CreateInstance(&made)))
        return nullptr;
    made->Bind(id, application);
    IUnknown* unknown = nullptr;
    made->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown));
    return unknown;
}

} // namespace

IUnknown* OdOxGetIUnknownOfObject(const OdDbObjectId& id, IDispatch* application) {
    if (id.isNull() || !id.isValid() || id.isErased())
        return nullptr;
    OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    if (object.isNull())
        return nullptr;
    if (object->isKindOf(OdDbViewport::desc()))
        return Make<OdOxObject<IAcadPViewport>>(id, application);
    if (object->isKindOf(OdDbEntity::desc()))
        return Make<OdOxObject<IAcadEntity>>(id, application);
    if (object->isKindOf(OdDbLayerTableRecord::desc()))
        return Make<OdOxNamedObject<IAcadLayer>>(id, application);
    if (object->isKindOf(OdDbLinetypeTableRecord::desc()))
        return Make<OdOxNamedObject<IAcadLineType>>(id, application);
    if (object->isKindOf(OdDbDimStyleTableRecord::desc()))
        return Make<OdOxNamedObject<IAcadDimStyle>>(id, application);
    if (object->isKindOf(OdDbTextStyleTableRecord::desc()))
        return Make<OdOxNamedObject<IAcadTextStyle>>(id, application);
    if (object->isKindOf(OdDbUCSTableRecord::desc()))
        return Make<OdOxNamedObject<IAcadUCS>>(id, application);
    if (object->isKindOf(OdDbViewportTableRecord::desc()))
        return Make<OdOxNamedObject<IAcadViewport>>(id, application);
    if (object->isKindOf(OdDbLayout::desc()))
        return Make<OdOxNamedObject<IAcadLayout, IAcadPlotConfiguration>>(id, application);
    return Make<OdOxObject<IAcadObject>>(id, application);
}

OdDbObjectId OdOxObjectIdFromLong(LONG_PTR value) {
    OdDbStub* stub = reinterpret_cast<OdDbStub*>(value);
    std::lock_guard<std::mutex> lock(g_knownMutex);
    return g_known.count(stub) ? OdDbObjectId(stub) : OdDbObjectId();
}
