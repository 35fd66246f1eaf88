#include "OdOxObject.h"

#include "CComTypeInfoHolder.h"
#include "FxAtlEnum.h"
#include "FxAtlCom.h"
#include "FxOleAuto.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbDictionary.h"
#include "OdDbEntity.h"
#include "OdDbObjectIterator.h"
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
#include "OdError.h"
#include "OdRxClass.h"
#include "QDAR_AC_X.h"

#include <mutex>
#include <set>
#include <vector>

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

OdString FromBstr(BSTR text) {
    return text ? OdString(text, static_cast<int>(SysStringLen(text))) : OdString();
}

// Runs a member body, turning an error of the drawing into E_FAIL.
template <class Body> HRESULT Guarded(Body body) {
    try {
        return body();
    } catch (const OdError&) {
        return E_FAIL;
    }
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

// The members of a collection object of the drawing, in the drawing's order: a block's
// entities, a symbol table's records or the layouts of the layout dictionary.
std::vector<OdDbObjectId> MembersOf(const OdDbObjectId& id) {
    std::vector<OdDbObjectId> members;
    OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    if (OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(object)) {
        for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
            members.push_back(it->objectId());
    } else if (OdDbSymbolTablePtr table = OdDbSymbolTable::cast(object)) {
        for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step())
            members.push_back(it->getRecordId());
    } else if (OdDbDictionaryPtr dictionary = OdDbDictionary::cast(object)) {
        for (OdDbDictionaryIteratorPtr it = dictionary->newIterator(); !it->done(); it->next())
            members.push_back(it->objectId());
    }
    return members;
}

// The member of that name (names compare as the drawing compares them, case ignored); a null
// id for collections without names and for unknown names.
OdDbObjectId MemberNamed(const OdDbObjectId& id, const OdString& name) {
    OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    if (OdDbSymbolTablePtr table = OdDbSymbolTable::cast(object))
        return table->getAt(name);
    if (OdDbDictionaryPtr dictionary = OdDbDictionary::cast(object)) {
        for (OdDbDictionaryIteratorPtr it = dictionary->newIterator(); !it->done(); it->next())
            if (it->name().iCompare(name) == 0)
                return it->objectId();
    }
    return OdDbObjectId();
}

// A collection of the drawing: Count, Item by position (from 0) or by name, and _NewEnum over
// new objects of the members as they are now.
template <class I, class ItemI> class OdOxCollectionBase : public OdOxObjectBase<I> {
public:
    HRESULT get_Count(LONG* count) override {
        if (!count)
            return E_INVALIDARG;
        return Guarded([&] {
            *count = static_cast<LONG>(MembersOf(this->m_id).size());
            return S_OK;
        });
    }
    HRESULT Item(VARIANT index, ItemI** item) override {
        if (!item)
            return E_INVALIDARG;
        *item = nullptr;
        return Guarded([&] {
            OdDbObjectId member;
            if ((index.vt & ~VT_BYREF) == VT_BSTR) {
                CComVariant name;
                const HRESULT hr = VariantChangeType(&name, &index, 0, VT_BSTR);
                if (FAILED(hr))
                    return hr;
                member = MemberNamed(this->m_id, FromBstr(name.bstrVal));
            }
            if (member.isNull()) {
                CComVariant position;
                const HRESULT hr = VariantChangeType(&position, &index, 0, VT_I4);
                if (FAILED(hr))
                    return (index.vt & ~VT_BYREF) == VT_BSTR ? E_FAIL : hr;
                const std::vector<OdDbObjectId> members = MembersOf(this->m_id);
                if (position.lVal < 0 || static_cast<size_t>(position.lVal) >= members.size())
                    return E_FAIL;
                member = members[static_cast<size_t>(position.lVal)];
            }
            return HandOut(member, item);
        });
    }
    HRESULT get__NewEnum(IUnknown** enumerator) override {
        if (!enumerator)
            return E_POINTER;
        *enumerator = nullptr;
        return Guarded([&] {
            using Items = std::vector<IDispatch*>;
            Items items;
            for (const OdDbObjectId& member : MembersOf(this->m_id)) {
                CComPtr<IUnknown> object;
                object.p = OdOxGetIUnknownOfObject(member, this->m_application);
                IDispatch* dispatch = nullptr;
                if (object)
                    object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
                if (dispatch)
                    items.push_back(dispatch);
            }
            const HRESULT hr = FxEnumerateHeldCopy(items, enumerator);
            for (IDispatch* dispatch : items)
                dispatch->Release(); // the enumerator's holder keeps its own references
            return hr;
        });
    }

private:
    HRESULT HandOut(const OdDbObjectId& member, ItemI** item) {
        CComPtr<IUnknown> object;
        object.p = OdOxGetIUnknownOfObject(member, this->m_application);
        if (!object)
            return E_FAIL;
        return object->QueryInterface(ItemI::kIid, reinterpret_cast<void**>(item));
    }
};

// A symbol table or the layouts.
template <class I, class ItemI> class OdOxCollection : public OdOxCollectionBase<I, ItemI> {
public:
    BEGIN_COM_MAP(OdOxCollection)
    COM_INTERFACE_ENTRY2(IUnknown, I)
    COM_INTERFACE_ENTRY2(IDispatch, I)
    COM_INTERFACE_ENTRY2(IAcadObject, I)
    COM_INTERFACE_ENTRY(I)
    COM_INTERFACE_ENTRY(IOdOxObjectIdentity)
    END_COM_MAP()
};

// A block: its entities, and its name. Model and paper space answer their own interfaces too.
template <class I> class OdOxBlock : public OdOxCollectionBase<I, IAcadEntity> {
public:
    BEGIN_COM_MAP(OdOxBlock)
    COM_INTERFACE_ENTRY2(IUnknown, I)
    COM_INTERFACE_ENTRY2(IDispatch, I)
    COM_INTERFACE_ENTRY2(IAcadObject, I)
    COM_INTERFACE_ENTRY2(IAcadBlock, I)
    COM_INTERFACE_ENTRY(I)
    COM_INTERFACE_ENTRY(IOdOxObjectIdentity)
    END_COM_MAP()

    HRESULT get_Name(BSTR* name) override {
        if (!name)
            return E_INVALIDARG;
        return Guarded([&] {
            OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(this->m_id.openObject());
            if (block.isNull())
                return E_FAIL;
            *name = ToBstr(block->getName());
            return S_OK;
        });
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
    if (object->isKindOf(OdDbBlockTableRecord::desc())) {
        OdDbDatabase* database = id.database();
        if (database && id == database->getModelSpaceId())
            return Make<OdOxBlock<IAcadModelSpace>>(id, application);
        if (database && id == database->getPaperSpaceId())
            return Make<OdOxBlock<IAcadPaperSpace>>(id, application);
        return Make<OdOxBlock<IAcadBlock>>(id, application);
    }
    // The automation class of each kind of drawing object; the first kind the object is of wins.
    struct Kind {
        OdRxClass* (*desc)();
        IUnknown* (*make)(const OdDbObjectId&, IDispatch*);
    };
    static const Kind kinds[] = {
        {&OdDbViewport::desc, &Make<OdOxObject<IAcadPViewport>>},
        {&OdDbEntity::desc, &Make<OdOxObject<IAcadEntity>>},
        {&OdDbLayerTableRecord::desc, &Make<OdOxNamedObject<IAcadLayer>>},
        {&OdDbLinetypeTableRecord::desc, &Make<OdOxNamedObject<IAcadLineType>>},
        {&OdDbDimStyleTableRecord::desc, &Make<OdOxNamedObject<IAcadDimStyle>>},
        {&OdDbTextStyleTableRecord::desc, &Make<OdOxNamedObject<IAcadTextStyle>>},
        {&OdDbUCSTableRecord::desc, &Make<OdOxNamedObject<IAcadUCS>>},
        {&OdDbViewportTableRecord::desc, &Make<OdOxNamedObject<IAcadViewport>>},
        {&OdDbLayout::desc, &Make<OdOxNamedObject<IAcadLayout, IAcadPlotConfiguration>>},
        {&OdDbBlockTable::desc, &Make<OdOxCollection<IAcadBlocks, IAcadBlock>>},
        {&OdDbLayerTable::desc, &Make<OdOxCollection<IAcadLayers, IAcadLayer>>},
        {&OdDbLinetypeTable::desc, &Make<OdOxCollection<IAcadLineTypes, IAcadLineType>>},
        {&OdDbTextStyleTable::desc, &Make<OdOxCollection<IAcadTextStyles, IAcadTextStyle>>},
        {&OdDbDimStyleTable::desc, &Make<OdOxCollection<IAcadDimStyles, IAcadDimStyle>>},
    };
    for (const Kind& kind : kinds)
        if (object->isKindOf(kind.desc()))
            return kind.make(id, application);
    if (object->isKindOf(OdDbDictionary::desc()) && id.database() &&
        id == id.database()->getLayoutDictionaryId())
        return Make<OdOxCollection<IAcadLayouts, IAcadLayout>>(id, application);
    return Make<OdOxObject<IAcadObject>>(id, application);
}

OdDbObjectId OdOxObjectIdFromLong(LONG_PTR value) {
    OdDbStub* stub = reinterpret_cast<OdDbStub*>(value);
    std::lock_guard<std::mutex> lock(g_knownMutex);
    return g_known.count(stub) ? OdDbObjectId(stub) : OdDbObjectId();
}
