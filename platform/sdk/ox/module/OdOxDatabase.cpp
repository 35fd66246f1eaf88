/*
 * Gives automation clients COM access to one drawing: its spaces, tables, layouts, elevations,
 * limits and single objects. SetDatabase has to run first, since members that go through
 * WithDatabase return E_FAIL until a drawing is set. WithDatabase hands the drawing to a lambda
 * and turns an OdError into a failure code. Where the result is a drawing object, HandOut turns
 * its id into the requested interface and passes along the application pointer. The drawing and
 * application pointers are both stored without a reference count.
 */
#include "OdOxDatabase.h"

#include "FxErrorDescription.h"
#include "FxOleAuto.h"
#include "FxSafeArray.h"
#include "OdDbDatabase.h"
#include "OdDbHandle.h"
#include "OdError.h"
#include "OdOxObject.h"

#include <cctype>

// The class id that OdDbDatabase::getClassID reports.
const CLSID OdOxDatabase::kClassId = {
    0xA8CD5E6F, 0x2C9B, 0x4E8A, {0x9F, 0x61, 0x3D, 0x1B, 0x7A, 0x0C, 0x5E, 0x42}};

namespace {

constexpr int kLimitValues = 4;

// One value of a limits array: doubles, or VARIANTs that convert to doubles.
HRESULT LimitValue(SAFEARRAY* array, VARTYPE type, LONG index, double* value) {
    // Elements of type VT_R8 are copied straight into the double. Elements of a VARIANT array need
    // the conversion below, so a client may pass the integer 12 and have it read as 12.0.
    if (type == VT_R8)
        return SafeArrayGetElement(array, &index, value);
    CComVariant item;
    HRESULT hr = SafeArrayGetElement(array, &index, &item);
    if (FAILED(hr))
        return hr;
    // The conversion goes into a second variant, and value is written only on success, so an
    // element that is no number leaves it untouched.
    CComVariant number;
    hr = VariantChangeType(&number, &item, 0, VT_R8);
    if (SUCCEEDED(hr))
        *value = number.dblVal;
    return hr;
}

// The four limit values (lower left x, y, upper right x, y) of an array argument.
HRESULT ReadLimits(const VARIANT& limits, double values[kLimitValues]) {
    const VARIANT* source = (limits.vt & VT_BYREF) && limits.pvarVal ? limits.pvarVal : &limits;
    if (!(source->vt & VT_ARRAY))
        return E_INVALIDARG;
    SAFEARRAY* array =
        (source->vt & VT_BYREF) ? (source->pparray ? *source->pparray : nullptr) : source->parray;
    VARTYPE type = VT_EMPTY;
    LONG lower = 0;
    LONG upper = -1;
    // The null test comes first because the later calls need an array, and the bounds are read
    // only once there is known to be one dimension. The lower bound is free: bounds 1 to 4 give 4
    // - 1 + 1 = 4 values and pass just as 0 to 3 do.
    if (!array || SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetVartype(array, &type)) ||
        (type != VT_R8 && type != VT_VARIANT) || FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
        FAILED(SafeArrayGetUBound(array, 1, &upper)) || upper - lower + 1 != kLimitValues)
        return E_INVALIDARG;
    for (int i = 0; i < kLimitValues; ++i) {
        // Counts from the array's own lower bound, so an array with bounds 1 to 4 fills values[0]
        // to values[3] from its indices 1 to 4.
        const HRESULT hr = LimitValue(array, type, lower + i, &values[i]);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

} // namespace

// The creator that DllGetClassObject gives to the class factory. The result is cleared before the
// other checks, so a refused aggregation still leaves the caller with null.
HRESULT OdOxDatabase::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    return FxCreateAndQuery<CComObject<OdOxDatabase>>(iid, object);
}

// The cast from void* adjusts nothing, so the caller must pass the address of the OdDbDatabase
// itself. Passing null detaches the object, after which the members that use WithDatabase return
// E_FAIL again.
HRESULT OdOxDatabase::SetDatabase(void* database) {
    m_database = static_cast<OdDbDatabase*>(database);
    return S_OK;
}

// Succeeds with a null result while no drawing is set, so callers must test the pointer as well as
// the HRESULT.
HRESULT OdOxDatabase::GetDatabase(void** database) {
    if (!database)
        return E_INVALIDARG;
    *database = m_database;
    return S_OK;
}

HRESULT OdOxDatabase::GetClassID(GUID* clsid) {
    if (!clsid)
        return E_INVALIDARG;
    *clsid = kClassId;
    return S_OK;
}

// No AddRef here: the application object has to stay alive for as long as this object may hand it
// out.
HRESULT OdOxDatabase::SetApplicationObject(IDispatch* application) {
    m_application = application;
    return S_OK;
}

// The caller receives its own reference and must release it, unlike the stored pointer. With no
// application set the result is S_OK and null.
HRESULT OdOxDatabase::GetApplicationObject(IDispatch** application) {
    if (!application)
        return E_INVALIDARG;
    *application = m_application;
    if (m_application)
        m_application->AddRef();
    return S_OK;
}

// Runs the body on the drawing and returns the body's HRESULT. An OdError becomes E_FAIL because
// COM callers expect a status, not a C++ exception.
template <class Body> HRESULT OdOxDatabase::WithDatabase(Body body) {
    if (!m_database)
        return E_FAIL;
    try {
        return body(*m_database);
    } catch (const OdError&) {
        return E_FAIL;
    }
}

// The type of the out pointer selects the interface asked for, so a caller states it only once.
// The result is null on every failure up to the query.
template <class I> HRESULT OdOxDatabase::HandOut(const OdDbObjectId& id, I** out) {
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    CComPtr<IUnknown> object;
    // Writing to p directly skips the AddRef that assigning to a CComPtr would do, so its
    // destructor releases the reference that came with the call. The QueryInterface below gives
    // the caller a separate one.
    object.p = OdOxGetIUnknownOfObject(id, m_application);
    if (!object)
        return E_FAIL;
    return object->QueryInterface(uuidof<I>(), reinterpret_cast<void**>(out));
}

// This getter and the collection getters after it leave the check of the out pointer to HandOut,
// which runs after the drawing check. A null argument therefore gives E_FAIL without a drawing and
// E_INVALIDARG with one.
HRESULT OdOxDatabase::get_ModelSpace(IAcadModelSpace** pMSpace) {
    return WithDatabase([&](OdDbDatabase& db) { return HandOut(db.getModelSpaceId(), pMSpace); });
}

HRESULT OdOxDatabase::get_PaperSpace(IAcadPaperSpace** pPSpace) {
    return WithDatabase([&](OdDbDatabase& db) { return HandOut(db.getPaperSpaceId(), pPSpace); });
}

HRESULT OdOxDatabase::get_Blocks(IAcadBlocks** pBlocks) {
    return WithDatabase([&](OdDbDatabase& db) { return HandOut(db.getBlockTableId(), pBlocks); });
}

HRESULT OdOxDatabase::get_DimStyles(IAcadDimStyles** pDimStyles) {
    return WithDatabase([&](OdDbDatabase& db) { return HandOut(db.getDimStyleTableId(), pDimStyles); });
}

HRESULT OdOxDatabase::get_Layers(IAcadLayers** pLayers) {
    return WithDatabase([&](OdDbDatabase& db) { return HandOut(db.getLayerTableId(), pLayers); });
}

HRESULT OdOxDatabase::get_Linetypes(IAcadLineTypes** pLinetypes) {
    return WithDatabase([&](OdDbDatabase& db) { return HandOut(db.getLinetypeTableId(), pLinetypes); });
}

HRESULT OdOxDatabase::get_TextStyles(IAcadTextStyles** pTextStyles) {
    return WithDatabase([&](OdDbDatabase& db) { return HandOut(db.getTextStyleTableId(), pTextStyles); });
}

HRESULT OdOxDatabase::get_Layouts(IAcadLayouts** pLayouts) {
    return WithDatabase([&](OdDbDatabase& db) { return HandOut(db.getLayoutDictionaryId(), pLayouts); });
}

HRESULT OdOxDatabase::get_ElevationModelSpace(double* Elevation) {
    // Tested here because the lambda writes through the pointer itself, without HandOut.
    if (!Elevation)
        return E_INVALIDARG;
    return WithDatabase([&](OdDbDatabase& db) {
        *Elevation = db.getELEVATION();
        return S_OK;
    });
}

HRESULT OdOxDatabase::put_ElevationModelSpace(double Elevation) {
    return WithDatabase([&](OdDbDatabase& db) {
        db.setELEVATION(Elevation);
        return S_OK;
    });
}

// Model and paper space elevations are separate drawing values, and TILEMODE plays no part in
// choosing between them, unlike the limits.
HRESULT OdOxDatabase::get_ElevationPaperSpace(double* Elevation) {
    if (!Elevation)
        return E_INVALIDARG;
    return WithDatabase([&](OdDbDatabase& db) {
        *Elevation = db.getPELEVATION();
        return S_OK;
    });
}

HRESULT OdOxDatabase::put_ElevationPaperSpace(double Elevation) {
    return WithDatabase([&](OdDbDatabase& db) {
        db.setPELEVATION(Elevation);
        return S_OK;
    });
}

// The limits of the current space: model space while TILEMODE is on, paper space otherwise.
HRESULT OdOxDatabase::get_Limits(VARIANT* Limits) {
    if (!Limits)
        return E_INVALIDARG;
    return WithDatabase([&](OdDbDatabase& db) {
        // Read once, so that both corners come from the same space.
        const bool model = db.getTILEMODE();
        const OdGePoint2d lower = model ? db.getLIMMIN() : db.getPLIMMIN();
        const OdGePoint2d upper = model ? db.getLIMMAX() : db.getPLIMMAX();
        // The array is made before the caller's variant is touched, so running out of memory
        // leaves that variant as it was.
        SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, kLimitValues);
        if (!array)
            return E_OUTOFMEMORY;
        // Corners (0, 0) and (12, 9) become 0, 0, 12, 9, the order that ReadLimits takes back.
        const double values[kLimitValues] = {lower.x, lower.y, upper.x, upper.y};
        for (LONG i = 0; i < kLimitValues; ++i)
            SafeArrayPutElement(array, &i, &values[i]);
        // Releases what the variant held before. It then owns the new array, which the caller
        // frees by clearing it.
        VariantClear(Limits);
        Limits->vt = VT_ARRAY | VT_R8;
        Limits->parray = array;
        return S_OK;
    });
}

HRESULT OdOxDatabase::put_Limits(VARIANT Limits) {
    double values[kLimitValues];
    // The argument is read in full before the drawing is touched, so a bad array changes neither
    // corner and is reported even when no drawing is set.
    const HRESULT hr = ReadLimits(Limits, values);
    if (FAILED(hr))
        return hr;
    return WithDatabase([&](OdDbDatabase& db) {
        const OdGePoint2d lower(values[0], values[1]);
        const OdGePoint2d upper(values[2], values[3]);
        if (db.getTILEMODE()) {
            db.setLIMMIN(lower);
            db.setLIMMAX(upper);
        } else {
            db.setPLIMMIN(lower);
            db.setPLIMMAX(upper);
        }
        return S_OK;
    });
}

HRESULT OdOxDatabase::HandleToObject(BSTR Handle, IDispatch** pObj) {
    if (!pObj)
        return E_INVALIDARG;
    *pObj = nullptr;
    // By COM convention a null BSTR means an empty string, so both end up in the same refusal
    // below.
    const OdString text = Handle ? OdString(Handle, static_cast<int>(SysStringLen(Handle))) : OdString();
    if (text.isEmpty())
        return E_INVALIDARG;
    // Only hex digits of either case pass: "2F" is accepted, while "0x2F" fails at the x. The cast
    // is needed because isxdigit is undefined for negative values, which bytes of non-ASCII text
    // can be where char is signed.
    for (const char c : text.toUtf8())
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return E_INVALIDARG;
    return WithDatabase([&](OdDbDatabase& db) {
        // A handle of no object, or of an erased one, names nothing in the drawing.
        const OdDbObjectId id = db.getOdDbObjectId(OdDbHandle(text));
        if (id.isNull() || !id.isValid() || id.isErased())
            return FxReportError(DISP_E_BADINDEX, u"no object with the handle " +
                                                      std::u16string(text.c_str(), text.getLength()));
        return HandOut(id, pObj);
    });
}

HRESULT OdOxDatabase::ObjectIdToObject(LONG_PTR ObjectID, IDispatch** pObj) {
    if (!pObj)
        return E_INVALIDARG;
    *pObj = nullptr;
    return WithDatabase([&](OdDbDatabase& db) {
        // The number comes from the client, so the id is checked for null before its database is
        // asked for and compared with this drawing.
        const OdDbObjectId id = OdOxObjectIdFromLong(ObjectID);
        // Ids of other drawings are not this drawing's objects.
        if (id.isNull() || id.database() != &db || id.isErased())
            return FxReportError(DISP_E_BADINDEX, u"no object of this drawing with that id");
        return HandOut(id, pObj);
    });
}

// Members the module does not serve.
HRESULT OdOxDatabase::CopyObjects(VARIANT, VARIANT, VARIANT, VARIANT*) {
    // These members leave their out arguments unwritten, so the HRESULT is all a caller may rely
    // on.
    return E_NOTIMPL;
}
HRESULT OdOxDatabase::get_Groups(IAcadGroups**) {
    return E_NOTIMPL;
}
HRESULT OdOxDatabase::get_Dictionaries(IAcadDictionaries**) {
    return E_NOTIMPL;
}
HRESULT OdOxDatabase::get_RegisteredApplications(IAcadRegisteredApplications**) {
    return E_NOTIMPL;
}
HRESULT OdOxDatabase::get_UserCoordinateSystems(IAcadUCSs**) {
    return E_NOTIMPL;
}
HRESULT OdOxDatabase::get_Views(IAcadViews**) {
    return E_NOTIMPL;
}
HRESULT OdOxDatabase::get_Viewports(IAcadViewports**) {
    return E_NOTIMPL;
}
HRESULT OdOxDatabase::get_PlotConfigurations(IAcadPlotConfigurations**) {
    return E_NOTIMPL;
}
HRESULT OdOxDatabase::get_Preferences(IAcadDatabasePreferences**) {
    return E_NOTIMPL;
}
HRESULT OdOxDatabase::get_FileDependencies(IAcadFileDependencies**) {
    return E_NOTIMPL;
}
HRESULT OdOxDatabase::get_SummaryInfo(IAcadSummaryInfo**) {
    return E_NOTIMPL;
}
HRESULT OdOxDatabase::get_SectionManager(IAcadSectionManager**) {
    return E_NOTIMPL;
}
HRESULT OdOxDatabase::get_Materials(IAcadMaterials**) {
    return E_NOTIMPL;
}
