/*
 * Turns the filter arguments of a selection call into a chain of result buffers. FxFilterToResBuf
 * accepts one code with one value, or two parallel arrays, and hands each pair to
 * FxFilterValueToResBuf, which chooses the storage by the group code's type and not by the
 * VARIANT's own. The helpers in the unnamed namespace follow references and convert text, numbers
 * and object ids. FxWideFilter then holds a converted form of such a chain for as long as it
 * lives.
 */
#include "FxAcadSelectionFilter.h"

#include "CFxAPI.h"
#include "CFxDocument.h"
#include "FxAcadPointConversions.h"
#include "FxSafeArray.h"
#include "OdDbHandle.h"
#include "OdDxfCode.h"
#include "OdOxObject.h"

namespace {

// A VT_VARIANT | VT_BYREF argument stands for the VARIANT it points at.
const VARIANT& Deref(const VARIANT& value) {
    // Follows one level only. The result refers to the argument or to what it points at, so it
    // must not outlive either.
    return value.vt == (VT_VARIANT | VT_BYREF) && value.pvarVal ? *value.pvarVal : value;
}

// The text of a VT_BSTR or of a reference to one; false for anything else.
bool TextOf(const VARIANT& value, OdString& text) {
    BSTR bstr = nullptr;
    if (value.vt == VT_BSTR)
        bstr = value.bstrVal;
    else if (value.vt == (VT_BSTR | VT_BYREF) && value.pbstrVal)
        bstr = *value.pbstrVal;
    else
        return false;
    // The length comes from the BSTR, not from a terminator. A null BSTR counts as empty text, so
    // the result is still true.
    text = bstr ? OdString(bstr, static_cast<int>(SysStringLen(bstr))) : OdString();
    return true;
}

// Converts into a local VARIANT and calls `store` only on success, so a failed conversion leaves
// the result buffer's value unset.
template <class Store> HRESULT StoreNumber(const VARIANT& value, VARTYPE vt, Store store) {
    VARIANT converted;
    VariantInit(&converted);
    const HRESULT hr = VariantChangeType(&converted, &value, 0, vt);
    if (FAILED(hr))
        return hr;
    store(converted);
    VariantClear(&converted);
    return S_OK;
}

// The object id in the first element of a one-dimensional integer array. The ids clients see
// are 64 bits wide here, so 8-byte elements are read as well as 4-byte ones; only ids that the
// automation layer handed out are accepted.
HRESULT ObjectIdOf(const VARIANT& value, OdDbObjectId& id) {
    // Only the array bit is removed. An array passed by reference keeps VT_BYREF: 0x6003 becomes
    // 0x4003, which is not VT_I4, and is refused.
    const VARTYPE element = static_cast<VARTYPE>(value.vt & ~VT_ARRAY);
    if (!(value.vt & VT_ARRAY) || (element != VT_I4 && element != VT_I8) || !value.parray ||
        SafeArrayGetDim(value.parray) != 1)
        return E_INVALIDARG;
    LONG lower = 0;
    HRESULT hr = SafeArrayGetLBound(value.parray, 1, &lower);
    if (FAILED(hr))
        return hr;
    LONG_PTR raw = 0;
    if (element == VT_I4) {
        LONG small = 0;
        hr = SafeArrayGetElement(value.parray, &lower, &small);
        raw = small;
    } else {
        LONGLONG wide = 0;
        hr = SafeArrayGetElement(value.parray, &lower, &wide);
        raw = static_cast<LONG_PTR>(wide);
    }
    if (FAILED(hr))
        return hr;
    id = OdOxObjectIdFromLong(raw);
    // A number that maps to no object gives a null id, reported here as an error so that no null
    // id enters the filter.
    return id.isNull() ? E_INVALIDARG : S_OK;
}

} // namespace

bool FxFilterGiven(const VARIANT& filterType) {
    const VARIANT& type = Deref(filterType);
    return type.vt != VT_EMPTY && type.vt != VT_ERROR;
}

// `buffer` is replaced before the value is examined, so after a failure it still holds a buffer
// without a value. Test the HRESULT, not the pointer.
HRESULT FxFilterValueToResBuf(short code, const VARIANT& given, OdResBufPtr& buffer) {
    const VARIANT& value = Deref(given);
    buffer = OdResBuf::newRb(code);
    OdResBuf* rb = buffer.get();
    switch (OdDxfCode::_getType(code)) {
    case OdDxfCode::Name:
    case OdDxfCode::String:
    case OdDxfCode::LayerName: {
        OdString text;
        // A value that is not text is no error for these codes; the string is simply not set.
        if (TextOf(value, text))
            rb->setString(text);
        return S_OK;
    }
    case OdDxfCode::Bool:
        return StoreNumber(value, VT_BOOL, [rb](const VARIANT& v) { rb->setBool(v.boolVal != 0); });
    case OdDxfCode::Integer8:
        // Converted as unsigned, 0 to 255, then stored with the same bits in a signed byte: 200 is
        // stored as -56.
        return StoreNumber(value, VT_UI1,
                           [rb](const VARIANT& v) { rb->setInt8(static_cast<OdInt8>(v.bVal)); });
    case OdDxfCode::Integer16:
        return StoreNumber(value, VT_I2, [rb](const VARIANT& v) { rb->setInt16(v.iVal); });
    case OdDxfCode::Integer32:
        return StoreNumber(value, VT_I4, [rb](const VARIANT& v) { rb->setInt32(v.lVal); });
    case OdDxfCode::Double:
    case OdDxfCode::Angle:
        return StoreNumber(value, VT_R8, [rb](const VARIANT& v) { rb->setDouble(v.dblVal); });
    case OdDxfCode::Point: {
        OdGePoint3d point;
        if (FAILED(VariantToPoint3d(value, point)))
            return E_INVALIDARG;
        rb->setPoint3d(point);
        return S_OK;
    }
    case OdDxfCode::Handle:
    case OdDxfCode::ObjectId:
    case OdDxfCode::SoftPointerId:
    case OdDxfCode::HardPointerId:
    case OdDxfCode::SoftOwnershipId:
    case OdDxfCode::HardOwnershipId: {
        OdString text;
        // Text is tried first and stored as a handle; anything else must be an integer array
        // holding an object id.
        if (TextOf(value, text)) {
            rb->setHandle(OdDbHandle(text));
            return S_OK;
        }
        OdDbObjectId id;
        const HRESULT hr = ObjectIdOf(value, id);
        if (SUCCEEDED(hr))
            rb->setObjectId(id);
        return hr;
    }
    default:
        return S_OK; // binary chunks and codes without a type carry no value
    }
}

HRESULT FxFilterToResBuf(const VARIANT& filterType, const VARIANT& filterData, OdResBufPtr& chain) {
    chain = OdResBufPtr();
    if (!FxFilterGiven(filterType))
        return S_OK;
    const VARIANT& types = Deref(filterType);
    const VARIANT& data = Deref(filterData);
    // The group code is the 16-bit integer in the value field, whatever the VARIANT's type.
    if (!(types.vt & VT_ARRAY))
        return FxFilterValueToResBuf(types.iVal, data, chain);

    // Once the codes are an array, the values must be one too. The reverse is allowed above: a
    // single code may come with an array, as an object id does.
    if (!(data.vt & VT_ARRAY) || !types.parray || !data.parray || SafeArrayGetDim(types.parray) != 1 ||
        SafeArrayGetDim(data.parray) != 1)
        return E_INVALIDARG;
    LONG lower = 0, upper = -1;
    // The bounds of the data array drive the loop and the codes are read at the same indexes, so
    // both arrays need the same lower bound. With no elements the chain stays null and the result
    // is S_OK.
    HRESULT hr = FxSafeArrayBounds(data.parray, 1, &lower, &upper);
    if (FAILED(hr))
        return hr;
    VARTYPE typeElement = VT_EMPTY;
    SafeArrayGetVartype(types.parray, &typeElement);
    OdResBufPtr last;
    for (LONG i = lower; i <= upper; ++i) {
        VARIANT code;
        VariantInit(&code);
        if (typeElement == VT_VARIANT) {
            SafeArrayGetElement(types.parray, &i, &code);
        } else if (FxVarTypeSize(typeElement) <= sizeof(code.llVal)) {
            // A plain element is copied straight into the VARIANT's 8-byte value field, hence the
            // size test before it. VT_VARIANT elements above bring their own type along.
            code.vt = typeElement;
            if (FAILED(SafeArrayGetElement(types.parray, &i, &code.llVal)))
                code.vt = VT_EMPTY;
        }
        VARIANT value;
        VariantInit(&value);
        SafeArrayGetElement(data.parray, &i, &value); // a failed read leaves it empty
        OdResBufPtr buffer;
        hr = FxFilterValueToResBuf(code.iVal, value, buffer);
        VariantClear(&code);
        VariantClear(&value);
        if (FAILED(hr)) {
            // One bad pair rejects the whole filter; the part already linked is dropped so that
            // the caller gets no shortened chain.
            chain = OdResBufPtr();
            return hr;
        }
        if (last.isNull())
            chain = buffer;
        else
            last->setNext(buffer.get());
        last = buffer;
    }
    return S_OK;
}

// Without a chain, a document or its API object nothing is converted, and get() returns null.
FxWideFilter::FxWideFilter(CFxDocument* document, OdResBuf* chain) : m_document(document) {
    if (chain && document && document->GetFxAPI())
        document->GetFxAPI()->ConvertFromOdResBuf(chain, &m_chain, true, true);
}

// The chain is released through the same document's API object, so the document, which is not
// owned here, must outlive the filter.
FxWideFilter::~FxWideFilter() {
    if (m_chain && m_document && m_document->GetFxAPI())
        m_document->GetFxAPI()->RelRbW(m_chain);
}
