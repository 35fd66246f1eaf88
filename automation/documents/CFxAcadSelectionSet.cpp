/*
 * Gives automation clients one selection set of one drawing to read, change and fill.
 * SetSelectionSet must bind the object before the other methods can work; Delete takes the set
 * away again. The members are read from m_set on each call and not cached here. Entities come in
 * as automation objects and are turned into object ids, and go out through EntityAt, which makes
 * the automation object for an id. The Select methods share WithFilter, which checks the binding
 * and converts the client's filter before the selection itself runs.
 */
#include "CFxAcadSelectionSet.h"

#include "CFxAPI.h"
#include "CFxAcadApplication.h"
#include "CFxAcadSelectionSets.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxSelectionSet.h"
#include "CFxUnitsFormatter.h"
#include "CFxUserIO.h"
#include "CFxView.h"
#include "CKVTSelectionSets.h"
#include "CKVTWrapper.h"
#include "FxAcadApplicationRegistration.h"
#include "FxAcadGuarded.h"
#include "FxItemLookup.h"
#include "FxAcadPointConversions.h"
#include "FxAcadSelectionFilter.h"
#include "FxErrorDescription.h"
#include "FxParameterParserScope.h"
#include "FxAtlEnum.h"
#include "FxSafeArray.h"
#include "OdDbEntity.h"
#include "OdDbHostAppServices.h"
#include "OdError.h"
#include "OdOxObject.h"

#include <map>
#include <vector>

namespace {

// Status codes compared below: SelectAtPoint goes on only after 5100 from PointFromUCS, and -5002
// from GetSelectionSet becomes E_ABORT.
const int kRTNORM = 5100;
const int kRTCAN = -5002;

// What the on-screen selection asks of the user-input object.
const int kOnScreenMode = 1;
const int kOnScreenOptions = 0x7F1FF;
const int kSelectionRemoveFlags = 121;

std::vector<OdGePoint3d> ToVector(const OdArray<OdGePoint3d>& points) {
    return std::vector<OdGePoint3d>(points.begin(), points.end());
}

// The object id of an entity object a client passed as IDispatch; E_POINTER for none.
HRESULT ObjectIdOfDispatch(IDispatch* object, OdDbObjectId& id) {
    if (!object)
        return E_POINTER;
    CComPtr<IAcadEntity> entity;
    // A client can pass any automation object, a layer for instance; one that is no entity fails
    // here and its error goes back to the client.
    const HRESULT hr = object->QueryInterface(IID_IAcadEntity, reinterpret_cast<void**>(&entity));
    if (FAILED(hr))
        return hr;
    return FxObjectIdOfEntity(entity, id);
}

} // namespace

// The entity must not be null. The object id travels through automation as a plain integer, and
// one that converts to a null id is refused with E_INVALIDARG, so a caller that sees success holds
// a usable id.
HRESULT FxObjectIdOfEntity(IAcadEntity* entity, OdDbObjectId& id) {
    LONG_PTR value = 0;
    const HRESULT hr = entity->get_ObjectID(&value);
    if (FAILED(hr))
        return hr;
    id = OdOxObjectIdFromLong(value);
    return id.isNull() ? E_INVALIDARG : S_OK;
}

// The caller owns the reference it gets in out, and finds null there if the id has no automation
// object.
HRESULT FxAutomationObjectOf(const OdDbObjectId& id, REFIID iid, void** out) {
    *out = nullptr;
    CComPtr<IDispatch> application;
    // Attach takes over the reference that comes with the pointer; plain assignment would add
    // another one that nobody releases. The same holds for the object below.
    application.Attach(GetAcadApplicationDispatch());
    CComPtr<IUnknown> object;
    object.Attach(OdOxGetIUnknownOfObject(id, application));
    if (!object)
        return E_FAIL;
    return object->QueryInterface(iid, out);
}

CFxAcadSelectionSet::~CFxAcadSelectionSet() {
    // An object without an owner has nobody to tell.
    if (m_owner)
        m_owner->Forget(this);
}

void CFxAcadSelectionSet::SetSelectionSet(CFxDocument* document, CFxSelectionSet* set) {
    m_document = document;
    m_set = set;
}

// The index must be below the size of the id array, since it is not tested here: Item checks it in
// its lookup, and get__NewEnum counts up to the size. The entity comes back with a reference that
// belongs to the caller.
HRESULT CFxAcadSelectionSet::EntityAt(size_t index, IAcadEntity** entity) {
    const std::vector<OdDbObjectId>& ids = m_set->GetIdArray();
    return FxAutomationObjectOf(ids[index], IID_IAcadEntity, reinterpret_cast<void**>(entity));
}

HRESULT CFxAcadSelectionSet::Item(VARIANT Index, IAcadEntity** pEntity) {
    if (const HRESULT hr = BoundWithOut(pEntity); FAILED(hr))
        return hr;
    *pEntity = nullptr;
    return FxAcadGuarded([&] {
        size_t found = 0;
        const HRESULT hr = FxLookUpItem(Index, nullptr, [&](long position) {
            // A negative position becomes a huge unsigned number, so the one comparison below
            // refuses it too: with 3 members, -1 and 3 both fail and 0 to 2 pass.
            found = static_cast<size_t>(position);
            return found < m_set->GetIdArray().size();
        });
        return FAILED(hr) ? hr : EntityAt(found, pEntity);
    });
}

HRESULT CFxAcadSelectionSet::get_Count(LONG* pVal) {
    if (const HRESULT hr = BoundWithOut(pVal); FAILED(hr))
        return hr;
    *pVal = static_cast<LONG>(m_set->GetIdArray().size());
    return S_OK;
}

HRESULT CFxAcadSelectionSet::get__NewEnum(IUnknown** pVal) {
    if (const HRESULT hr = BoundWithOut(pVal); FAILED(hr))
        return hr;
    *pVal = nullptr;
    return FxAcadGuarded([&]() -> HRESULT {
        // The snapshot holds one reference to each entity object for as long as it lives: the
        // one each object comes with.
        using Snapshot = std::vector<IDispatch*>;
        using Holder = CFxReferencingCollectionHolder<Snapshot>;
        Snapshot snapshot;
        const size_t count = m_set->GetIdArray().size();
        // With the room reserved, push_back cannot run out of memory after an entity's reference
        // has been taken.
        snapshot.reserve(count);
        HRESULT hr = S_OK;
        for (size_t i = 0; i < count && SUCCEEDED(hr); ++i) {
            IAcadEntity* entity = nullptr;
            // The loop ends at the first entity that has no automation object; the enumeration
            // then fails as a whole instead of leaving that entity out.
            hr = EntityAt(i, &entity);
            if (SUCCEEDED(hr))
                snapshot.push_back(entity);
        }
        CComObject<Holder>* holder = nullptr;
        if (SUCCEEDED(hr) && FAILED(CComObject<Holder>::CreateInstance(&holder)))
            hr = E_OUTOFMEMORY;
        // Until Adopt the references belong to this method, so a failure here must release them by
        // hand.
        if (FAILED(hr)) {
            for (IDispatch* item : snapshot)
                item->Release();
            return hr;
        }
        // A new ATL object starts with no references. This one keeps the holder alive until the
        // enumerator has its own, and destroys it if the enumerator cannot be made.
        CComPtr<IUnknown> keep(holder->GetUnknown());
        holder->Adopt(std::move(snapshot));
        using Enum = CComEnumOnSTL<IEnumVARIANT, Snapshot>;
        CComObject<Enum>* enumerator = nullptr;
        if (FAILED(CComObject<Enum>::CreateInstance(&enumerator)))
            return E_OUTOFMEMORY;
        enumerator->Init(keep, holder->m_coll);
        // This takes the enumerator's first reference, which goes to the client. The enumerator
        // walks the holder's snapshot, so later changes to the set do not alter an enumeration
        // under way.
        return enumerator->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(pVal));
    });
}

HRESULT CFxAcadSelectionSet::get_Name(BSTR* bstrName) {
    if (const HRESULT hr = BoundWithOut(bstrName); FAILED(hr))
        return hr;
    *bstrName = SysAllocStringLen(m_name.c_str(), static_cast<UINT>(m_name.length()));
    return S_OK;
}

HRESULT CFxAcadSelectionSet::Highlight(VARIANT_BOOL) {
    return IsBound() ? S_OK : E_FAIL;
}

// Every member is checked before anything is erased: a set that holds an entity of another drawing
// erases nothing and says so.
HRESULT CFxAcadSelectionSet::Erase() {
    if (!IsBound())
        return E_FAIL;
    return FxAcadGuarded([&] {
        // A copy, not a reference, so that both loops see the same members whatever erasing does
        // to the set's own array.
        const std::vector<OdDbObjectId> ids = m_set->GetIdArray();
        for (const OdDbObjectId& id : ids)
            if (const HRESULT refused = RefuseForeign(id); FAILED(refused))
                return refused;
        for (const OdDbObjectId& id : ids) {
            OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
            // An object that does not open, or is no entity, is passed over; the call still
            // succeeds and the set still ends up empty.
            if (!object.isNull() && object->isKindOf(OdDbEntity::desc()))
                object->erase(true);
        }
        m_set->Clear();
        return S_OK;
    });
}

HRESULT CFxAcadSelectionSet::Update() {
    if (!IsBound())
        return E_FAIL;
    return FxAcadGuarded([&] {
        // Works on a copy for the same reason as Erase: the set is called while its members are
        // walked.
        const std::vector<OdDbObjectId> ids = m_set->GetIdArray();
        for (const OdDbObjectId& id : ids)
            m_set->Update(id);
        return S_OK;
    });
}

HRESULT CFxAcadSelectionSet::get_Application(IAcadApplication** pAppObj) {
    if (const HRESULT hr = BoundWithOut(pAppObj); FAILED(hr))
        return hr;
    return CFxAcadApplication::GetProcessApplication(pAppObj);
}

// Calls fn with the object id of each array element, in order. The caller must have checked that
// the variant holds an array of IDispatch pointers, as the elements are read as such. It stops at
// the first bad element, but fn has already run for the earlier ones: AddItems therefore only
// collects ids in fn, while RemoveItems accepts the partial result. An empty array succeeds
// without a call.
template <class Fn> HRESULT CFxAcadSelectionSet::ForEachEntity(const VARIANT& objects, Fn fn) {
    SAFEARRAY* array = objects.parray;
    if (!array)
        return E_INVALIDARG;
    LONG lower = 0, upper = -1;
    HRESULT hr = FxSafeArrayBounds(array, 1, &lower, &upper);
    if (FAILED(hr))
        return hr;
    for (LONG i = lower; i <= upper; ++i) {
        // Declared inside the loop so that each element's reference is released before the next
        // one is fetched.
        CComPtr<IDispatch> element;
        hr = SafeArrayGetElement(array, &i, &element);
        if (FAILED(hr))
            return hr;
        OdDbObjectId id;
        hr = ObjectIdOfDispatch(element, id);
        if (FAILED(hr))
            return hr;
        fn(id);
    }
    return S_OK;
}

// The entity must belong to the set's own drawing: a set works on one drawing only.
HRESULT CFxAcadSelectionSet::RefuseForeign(const OdDbObjectId& id) const {
    if (id.database() == m_document->GetFxDatabase())
        return S_OK;
    return FxReportError(E_INVALIDARG, QStringLiteral("the entity %1 belongs to another drawing than the "
                                                      "selection set %2")
                                           .arg(QString::fromStdU16String(id.getHandle().ascii().c_str()))
                                           .arg(QString::fromUtf16(m_name.c_str(), m_name.length()))
                                           .toStdU16String());
}

// All the entities are checked before any is added: one of another drawing adds none.
HRESULT CFxAcadSelectionSet::AddItems(VARIANT pSelSet) {
    if (!IsBound())
        return E_FAIL;
    return FxAcadGuarded([&]() -> HRESULT {
        std::vector<OdDbObjectId> ids;
        // A variant that is neither a single object nor an array of objects passes both branches
        // and leaves with this error.
        HRESULT hr = E_INVALIDARG;
        if (pSelSet.vt == VT_DISPATCH) {
            OdDbObjectId id;
            hr = ObjectIdOfDispatch(pSelSet.pdispVal, id);
            ids.push_back(id);
        } else if (pSelSet.vt == (VT_ARRAY | VT_DISPATCH)) {
            hr = ForEachEntity(pSelSet, [&](const OdDbObjectId& id) { ids.push_back(id); });
        }
        // The condition tests hr first, so an id collected by a failed conversion is never looked
        // at.
        for (size_t i = 0; SUCCEEDED(hr) && i < ids.size(); ++i)
            hr = RefuseForeign(ids[i]);
        if (FAILED(hr))
            return hr;
        for (const OdDbObjectId& id : ids)
            m_set->Append(id, false);
        return S_OK;
    });
}

// Takes an array only, not a single object as AddItems does. Entities before a bad element are
// already out of the set when the call fails.
HRESULT CFxAcadSelectionSet::RemoveItems(VARIANT Objects) {
    if (!IsBound())
        return E_FAIL;
    if (Objects.vt != (VT_ARRAY | VT_DISPATCH))
        return E_INVALIDARG;
    return FxAcadGuarded(
        [&] { return ForEachEntity(Objects, [&](const OdDbObjectId& id) { m_set->Remove(id); }); });
}

HRESULT CFxAcadSelectionSet::Clear() {
    if (!IsBound())
        return E_FAIL;
    return FxAcadGuarded([&] {
        m_set->Clear();
        return S_OK;
    });
}

// The common frame of the Select methods. A filter that cannot be converted ends the call before
// body runs, so the set stays as it was. The pointer body receives belongs to the local filter and
// is valid only until body returns.
template <class Body>
HRESULT CFxAcadSelectionSet::WithFilter(const VARIANT& filterType, const VARIANT& filterData, Body body) {
    if (!IsBound())
        return E_FAIL;
    return FxAcadGuarded([&]() -> HRESULT {
        OdResBufPtr filter;
        const HRESULT hr = FxFilterToResBuf(filterType, filterData, filter);
        if (FAILED(hr))
            return hr;
        return body(filter.get());
    });
}

HRESULT CFxAcadSelectionSet::Select(AcSelect Mode, VARIANT Point1, VARIANT Point2, VARIANT FilterType,
                                    VARIANT FilterData) {
    return WithFilter(FilterType, FilterData, [&](OdResBuf* filter) -> HRESULT {
        CFxView* view = m_document->GetActiveFxView();
        switch (Mode) {
        case acSelectionSetWindow:
        // Only these two modes read the points; the others ignore whatever the client passed
        // there. Both points are converted before the set is touched.
        case acSelectionSetCrossing: {
            OdGePoint3d first, second;
            HRESULT hr = VariantToPoint3d(Point1, first);
            if (SUCCEEDED(hr))
                hr = VariantToPoint3d(Point2, second);
            if (FAILED(hr))
                return hr;
            if (Mode == acSelectionSetWindow)
                m_set->SelectByWindow(first, second, view, filter);
            else
                m_set->SelectByCrossingWindow(first, second, view, filter);
            return S_OK;
        }
        case acSelectionSetPrevious:
            m_set->SelectPrevious(m_document, filter);
            return S_OK;
        case acSelectionSetLast:
            m_set->SelectLast(m_document); // the filter does not apply to the last object
            return S_OK;
        case acSelectionSetAll:
            m_set->SelectAll(filter);
            return S_OK;
        default:
            return E_FAIL; // fences and polygons belong to SelectByPolygon
        }
    });
}

// Turns the pick box size from pixels into a length in the view. The size is laid along the
// screen's x axis as a vector, so the inverse matrix scales and turns it but does not shift it,
// and the length drops the direction. With 10 pixels to a unit, a size of 3 gives 0.3. Without
// host services the size is 3, and without a view the pixel count itself is returned.
double CFxAcadSelectionSet::PickRadius() const {
    CFxDatabase* database = m_document->GetFxDatabase();
    OdDbHostAppServices* host = database ? database->appServices() : nullptr;
    const double pixels = host ? host->getPICKBOX() : 3;
    const OdGeVector3d pick(pixels, 0, 0);
    const CFxView* view = m_document->GetActiveFxView();
    if (!view)
        return pick.length();
    return (view->eyeToScreenMatrix().inverse() * pick).length();
}

HRESULT CFxAcadSelectionSet::SelectAtPoint(VARIANT Point, VARIANT FilterType, VARIANT FilterData) {
    return WithFilter(FilterType, FilterData, [&](OdResBuf* filter) -> HRESULT {
        OdGePoint3d ucsPoint, world;
        const HRESULT hr = VariantToPoint3d(Point, ucsPoint);
        if (FAILED(hr))
            return hr;
        CFxDatabase* database = m_document->GetFxDatabase();
        CFxUnitsFormatter* formatter = database ? database->GetUnitsFormatter() : nullptr;
        // The client's point is in the user coordinate system, while SelectByPoint gets the
        // converted one; without a formatter there is no conversion and the call fails.
        if (!formatter || formatter->PointFromUCS(world, ucsPoint) != kRTNORM)
            return E_FAIL;
        m_set->SelectByPoint(world, PickRadius(), m_document->GetActiveFxView(), filter, false);
        return S_OK;
    });
}

HRESULT CFxAcadSelectionSet::SelectByPolygon(AcSelect Mode, VARIANT PointsList, VARIANT FilterType,
                                             VARIANT FilterData) {
    return WithFilter(FilterType, FilterData, [&](OdResBuf* filter) -> HRESULT {
        OdArray<OdGePoint3d> list;
        // The points are converted before the mode is looked at, so a bad list is reported even
        // when the mode is wrong as well.
        const HRESULT hr = VariantToPoint3dArray(PointsList, list);
        if (FAILED(hr))
            return hr;
        const std::vector<OdGePoint3d> points = ToVector(list);
        CFxView* view = m_document->GetActiveFxView();
        switch (Mode) {
        case acSelectionSetFence:
            m_set->SelectByFence(points, view, filter);
            return S_OK;
        case acSelectionSetWindowPolygon:
            m_set->SelectByPolygon(points, view, filter);
            return S_OK;
        case acSelectionSetCrossingPolygon:
            m_set->SelectByCrossingPolygon(points, view, filter);
            return S_OK;
        default:
            return E_FAIL;
        }
    });
}

HRESULT CFxAcadSelectionSet::SelectOnScreen(VARIANT FilterType, VARIANT FilterData) {
    // Checked here although WithFilter checks it too, because the lines before that call already
    // use the document.
    if (!IsBound())
        return E_FAIL;
    // Comes before anything is set up, so a refused claim leaves nothing to undo.
    if (const HRESULT busy = FxAcadClaimCommandLine(); FAILED(busy))
        return busy;
    // The drawing stays alive while the selection waits, also should it be closed meanwhile.
    const CFxDocumentPtr hold(m_document);
    // What the user types answers the request, also when no command runs.
    const FxRequestParserScope typed(m_document);
    // The two guards above live until this call has returned, and go in reverse order: the
    // typed-input scope ends while the document is still held.
    return WithFilter(FilterType, FilterData, [&](OdResBuf* filter) -> HRESULT {
        const FxWideFilter wide(m_document, filter);
        CFxUserIO* io = m_document->GetFxUserIO();
        // This waits for the user, and the picked entities go straight into m_set. Without a
        // user-input object nothing is asked and the call succeeds with the set unchanged.
        const int status =
            io ? io->GetSelectionSet(kOnScreenMode, m_set, kOnScreenOptions, CFxString(), CFxString(),
                                     wide.get(), nullptr, false, kSelectionRemoveFlags, nullptr)
               : kRTNORM;
        // A cancelled selection is a failure; whatever else the user did (nothing picked) is not.
        return status == kRTCAN ? E_ABORT : S_OK;
    });
}

// Drops the underlying set but keeps the document, which is how a repeated call is told from one
// on an object without a document: the first returns S_OK, the second E_FAIL.
HRESULT CFxAcadSelectionSet::Delete() {
    if (!m_document)
        return E_FAIL;
    if (!m_set)
        return S_OK;
    CKVTWrapper* wrapper = m_document->GetKVTWrapper();
    if (wrapper)
        wrapper->GetSelectionSets()->Release(m_set);
    if (m_owner)
        m_owner->ForgetName(m_set);
    // Without this a second Delete would release the same set again, and the other methods would
    // go on using it.
    m_set = nullptr;
    return S_OK;
}
