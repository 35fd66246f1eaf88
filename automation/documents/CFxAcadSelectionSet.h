// The automation object of one kernel selection set of a document: clients fill it by window,
// crossing, fence, polygon, previous, last, all, pick point or on-screen selection with optional
// object filters, add and remove entity objects, read its members and erase, update, clear or
// delete it. The kernel set and the user-input object do the selection work; this object
// translates the automation arguments into their calls.
#pragma once

#include "CComTypeInfoHolder.h"
#include "CFxString.h"
#include "FxAtlCom.h"
#include "QDAR_AC_X.h"

class CFxAcadSelectionSets;
class CFxDocument;
class CFxSelectionSet;
class OdDbObjectId;

class CFxAcadSelectionSet : public CComObjectRootEx<CComMultiThreadModel>,
                            public IDispatchImpl<IAcadSelectionSet, &IID_IAcadSelectionSet, &LIBID_QDAR_AC_X,
                                                 kQDAR_AC_XMajor, kQDAR_AC_XMinor> {
public:
    BEGIN_COM_MAP(CFxAcadSelectionSet)
    COM_INTERFACE_ENTRY(IAcadSelectionSet)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    // Leaves the cache of the collection that made it, so the cache never hands out a dead object.
    ~CFxAcadSelectionSet();

    void SetSelectionSet(CFxDocument* document, CFxSelectionSet* set);
    void SetName(const CFxString& name) { m_name = name; }
    CFxDocument* GetDocument() const { return m_document; }
    CFxSelectionSet* GetSelectionSet() const { return m_set; }
    // The collection whose cache holds this object; null when none does.
    void SetOwner(CFxAcadSelectionSets* owner) { m_owner = owner; }

    // IAcadSelectionSet
    HRESULT Item(VARIANT Index, IAcadEntity** pEntity) override;
    HRESULT get_Count(LONG* pVal) override;
    HRESULT get__NewEnum(IUnknown** pVal) override;
    HRESULT get_Name(BSTR* bstrName) override;
    HRESULT Highlight(VARIANT_BOOL bFlag) override;
    HRESULT Erase() override;
    HRESULT Update() override;
    HRESULT get_Application(IAcadApplication** pAppObj) override;
    HRESULT AddItems(VARIANT pSelSet) override;
    HRESULT RemoveItems(VARIANT Objects) override;
    HRESULT Clear() override;
    HRESULT Select(AcSelect Mode, VARIANT Point1, VARIANT Point2, VARIANT FilterType,
                   VARIANT FilterData) override;
    HRESULT SelectAtPoint(VARIANT Point, VARIANT FilterType, VARIANT FilterData) override;
    HRESULT SelectByPolygon(AcSelect Mode, VARIANT PointsList, VARIANT FilterType,
                            VARIANT FilterData) override;
    HRESULT SelectOnScreen(VARIANT FilterType, VARIANT FilterData) override;
    HRESULT Delete() override;

private:
    bool IsBound() const { return m_document && m_set; }
    // The first checks of a member with an out value: E_FAIL for a set bound to none, then
    // E_INVALIDARG without the out pointer.
    HRESULT BoundWithOut(const void* out) const {
        if (!IsBound())
            return E_FAIL;
        return out ? S_OK : E_INVALIDARG;
    }
    // The frame of the selecting members: E_FAIL for a set bound to none, then body(filter) runs
    // guarded with the object filter of the two filter arguments (null for none).
    template <class Body> HRESULT WithFilter(const VARIANT& filterType, const VARIANT& filterData, Body body);
    // The entity object of the member at the index, queried for IAcadEntity.
    HRESULT EntityAt(size_t index, IAcadEntity** entity);
    // Runs fn for the object id of each entity object of a VT_ARRAY | VT_DISPATCH argument.
    template <class Fn> HRESULT ForEachEntity(const VARIANT& objects, Fn fn);
    // The radius of PICKBOX pixels in world units through the active view.
    double PickRadius() const;
    // S_OK for an entity of the set's drawing, else E_INVALIDARG with words naming it.
    HRESULT RefuseForeign(const OdDbObjectId& id) const;

    CFxDocument* m_document = nullptr;
    CFxSelectionSet* m_set = nullptr;
    CFxString m_name;
    CFxAcadSelectionSets* m_owner = nullptr;
};

// The object id of an entity object through its ObjectID; E_INVALIDARG for an id the drawing
// objects' automation layer did not hand out.
HRESULT FxObjectIdOfEntity(IAcadEntity* entity, OdDbObjectId& id);
// A new automation object of the drawing object queried for the interface; E_FAIL when the
// object has none (erased or unknown).
HRESULT FxAutomationObjectOf(const OdDbObjectId& id, REFIID iid, void** out);
