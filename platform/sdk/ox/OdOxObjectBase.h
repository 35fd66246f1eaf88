// What every automation object of the drawing shares: the object id it stands for, the members
// of IAcadObject (Handle, ObjectName, ObjectID, Delete) and the identity interface, over the
// typed interface I. Reads and changes go through Read and Change, which open the object as the
// class they need: a deleted object or one of another class gives E_INVALIDARG, an error of the
// drawing E_FAIL, and every change is one undo step of its drawing.
#pragma once

#include "CComTypeInfoHolder.h"
#include "FxAtlCom.h"
#include "FxOleAuto.h"
#include "OdDbDatabase.h"
#include "OdDbEntity.h"
#include "OdDbHandle.h"
#include "OdDbText.h"
#include "OdError.h"
#include "OdOxObject.h"
#include "OdRxClass.h"
#include "QDAR_AC_X.h"

// Notes an id handed out through ObjectID, so that an id coming back is checked before use.
void OdOxRememberId(const OdDbObjectId& id);

inline BSTR OdOxBstr(const OdString& text) {
    return SysAllocStringLen(text.c_str(), static_cast<UINT>(text.getLength()));
}

inline OdString OdOxString(BSTR text) {
    return text ? OdString(text, static_cast<int>(SysStringLen(text))) : OdString();
}

// The longest text a client may give a text or paragraph text, in UTF-16 code units: the limit
// every interface keeps for a text, so that a longer one is refused before anything changes.
constexpr unsigned kOdOxMaxTextLength = kOdDbMaxTextLength;
// S_OK for a text within that length; else E_INVALIDARG, with words that name the cap.
HRESULT OdOxCheckTextLength(BSTR text);

// Runs a member body, turning an error of the drawing into E_FAIL.
template <class Body> HRESULT OdOxGuarded(Body body) {
    try {
        return body();
    } catch (const OdError&) {
        return E_FAIL;
    }
}

// Makes the changes of its lifetime one undo step of the drawing: the open step is closed
// before and after. A client's undo mark (undo recording blocked) keeps them in its step.
class OdOxUndoStep {
public:
    explicit OdOxUndoStep(OdDbDatabase* database) : m_database(database) {
        if (m_database)
            m_database->startUndoRecord();
    }
    ~OdOxUndoStep() {
        if (m_database)
            m_database->startUndoRecord();
    }
    OdOxUndoStep(const OdOxUndoStep&) = delete;
    OdOxUndoStep& operator=(const OdOxUndoStep&) = delete;

private:
    OdDbDatabase* m_database;
};

// Opens `id` as class T and runs body(T*) on it; with `write`, as one undo step.
template <class T, class Body> HRESULT OdOxOpen(const OdDbObjectId& id, bool write, Body body) {
    return OdOxGuarded([&]() -> HRESULT {
        if (id.isNull() || !id.isValid() || id.isErased())
            return E_INVALIDARG;
        if (!write) {
            OdSmartPtr<T> object = T::cast(id.openObject(OdDb::kForRead));
            return object.isNull() ? E_INVALIDARG : body(object.get());
        }
        OdOxUndoStep step(id.database());
        OdSmartPtr<T> object = T::cast(id.openObject(OdDb::kForWrite));
        return object.isNull() ? E_INVALIDARG : body(object.get());
    });
}

// Opens the COM map of a drawing object over its typed interface I: IUnknown, IDispatch and
// IAcadObject answer through I, with the identity. A kind between IAcadObject and I (an entity,
// a block) adds its own entry before END_COM_MAP.
#define ODOX_BEGIN_COM_MAP(Class, I)                                                                         \
    BEGIN_COM_MAP(Class)                                                                                     \
    COM_INTERFACE_ENTRY2(IUnknown, I)                                                                        \
    COM_INTERFACE_ENTRY2(IDispatch, I)                                                                       \
    COM_INTERFACE_ENTRY2(IAcadObject, I)                                                                     \
    COM_INTERFACE_ENTRY(I)                                                                                   \
    COM_INTERFACE_ENTRY(IOdOxObjectIdentity)

template <class I>
class OdOxObjectBase : public IDispatchImpl<I, &I::kIid, &LIBID_QDAR_AC_X, kQDAR_AC_XMajor, kQDAR_AC_XMinor>,
                       public IOdOxObjectIdentity,
                       public CComObjectRootEx<CComMultiThreadModel> {
public:
    void Bind(const OdDbObjectId& id, IDispatch* application) {
        m_id = id;
        m_application = application;
    }

    HRESULT get_Handle(BSTR* handle) override {
        if (!handle)
            return E_INVALIDARG;
        *handle = OdOxBstr(m_id.getHandle().ascii());
        return S_OK;
    }
    HRESULT get_ObjectName(BSTR* name) override {
        if (!name)
            return E_INVALIDARG;
        OdDbObjectPtr object = m_id.openObject(OdDb::kForRead, true);
        if (object.isNull())
            return E_FAIL;
        *name = OdOxBstr(object->isA()->name());
        return S_OK;
    }
    HRESULT get_ObjectID(LONG_PTR* value) override {
        if (!value)
            return E_INVALIDARG;
        // Noted only here, where a number leaves the object: most objects made (every AddLine's
        // result) never hand one out, and the set would grow by each of them.
        OdOxRememberId(m_id);
        *value = reinterpret_cast<LONG_PTR>(m_id.stub());
        return S_OK;
    }
    // Entities are erased; the records and collections of the drawing are not deleted this way.
    HRESULT Delete() override {
        return Change<OdDbEntity>([](OdDbEntity* entity) {
            entity->erase();
            return S_OK;
        });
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
    template <class T, class Body> HRESULT Read(Body body) const { return OdOxOpen<T>(m_id, false, body); }
    template <class T, class Body> HRESULT Change(Body body) const { return OdOxOpen<T>(m_id, true, body); }

    OdDbObjectId m_id;
    IDispatch* m_application = nullptr;
};

// A new automation object of class Object for the drawing object, with one reference.
template <class Object> IUnknown* OdOxMake(const OdDbObjectId& id, IDispatch* application) {
    CComObject<Object>* made = nullptr;
    if (FAILED(CComObject<Object>::CreateInstance(&made)))
        return nullptr;
    made->Bind(id, application);
    IUnknown* unknown = nullptr;
    made->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown));
    return unknown;
}
