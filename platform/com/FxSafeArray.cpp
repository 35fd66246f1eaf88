/*
 * Creates arrays of automation values with any number of dimensions up to 64, copies their
 * elements in and out, and frees them. A finished array is entered with its element type in one
 * process-wide table, and the functions that take an array look its address up there before they
 * read its header. The table's mutex guards the table alone, so threads that share an array must
 * order their own calls. Elements pass through CopyCell and ClearCell, which hold the ownership
 * rules for each type. The lock count in the header keeps SafeArrayDestroy from freeing data that
 * is in use.
 */
#include "FxSafeArray.h"

#include "FxDispatch.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

// Arrays this module made, with their element type: only these are touched.
struct ArrayTable {
    std::mutex mutex;
    std::unordered_map<const SAFEARRAY*, VARTYPE> live;
};

ArrayTable& Arrays() {
    static auto* table = new ArrayTable; // outlives every static destructor
    return *table;
}

// Compares the pointer value only and does not read through it, so `array` may point anywhere. The
// mutex is released on return, so the answer holds only until another thread destroys the array.
bool Known(const SAFEARRAY* array, VARTYPE* vt = nullptr) {
    ArrayTable& table = Arrays();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.live.find(array);
    if (it == table.live.end())
        return false;
    if (vt)
        *vt = it->second;
    return true;
}

USHORT FeaturesOf(VARTYPE vt) {
    switch (vt) {
    case VT_BSTR:
        return FADF_BSTR | FADF_HAVEVARTYPE;
    case VT_UNKNOWN:
        return FADF_UNKNOWN | FADF_HAVEVARTYPE;
    case VT_DISPATCH:
        return FADF_DISPATCH | FADF_HAVEVARTYPE;
    case VT_VARIANT:
        return FADF_VARIANT | FADF_HAVEVARTYPE;
    default:
        return FADF_HAVEVARTYPE;
    }
}

// One empty dimension makes the product 0, so loops over the cells then do nothing.
size_t CellCount(const SAFEARRAY* array) {
    size_t count = 1;
    for (USHORT i = 0; i < array->cDims; ++i)
        count *= array->rgsabound[i].cElements;
    return count;
}

// Offset of an element in cells; false outside the bounds. Index i pairs with
// dimension i + 1, which is stored at rgsabound[cDims - 1 - i].
bool CellOffset(const SAFEARRAY* array, const LONG* indices, size_t& cell) {
    // With 3 elements from 1 in the first dimension and 2 elements from 0 in the second, indices
    // {2, 1} give 1 * 1 + 1 * 3 = cell 4.
    cell = 0;
    size_t stride = 1;
    for (USHORT i = 0; i < array->cDims; ++i) {
        const SAFEARRAYBOUND& bound = array->rgsabound[array->cDims - 1 - i];
        // Taken in 64 bits, because an index and a lower bound of opposite signs can lie further
        // apart than a LONG can hold.
        const int64_t at = static_cast<int64_t>(indices[i]) - bound.lLbound;
        if (at < 0 || at >= static_cast<int64_t>(bound.cElements))
            return false;
        cell += static_cast<size_t>(at) * stride;
        stride *= bound.cElements;
    }
    return true;
}

// Releases what the cell owns and leaves it empty, so a second call on the same cell frees nothing
// twice. Types not named here own nothing and keep their bytes.
void ClearCell(VARTYPE vt, void* cell) {
    if (vt == VT_BSTR) {
        SysFreeString(*static_cast<BSTR*>(cell));
        *static_cast<BSTR*>(cell) = nullptr;
    } else if (vt == VT_UNKNOWN || vt == VT_DISPATCH) {
        if (auto* object = *static_cast<IUnknown**>(cell))
            object->Release();
        *static_cast<IUnknown**>(cell) = nullptr;
    } else if (vt == VT_VARIANT) {
        VariantClear(static_cast<VARIANT*>(cell));
    }
}

// Deep copy of one element into an uninitialised or empty cell.
HRESULT CopyCell(VARTYPE vt, const void* from, void* to, ULONG size) {
    if (vt == VT_BSTR) {
        const BSTR text = *static_cast<const BSTR*>(from);
        // Copied by length, so characters after an embedded null survive. A null string is copied
        // as null and is not an error.
        BSTR copy = text ? SysAllocStringLen(text, SysStringLen(text)) : nullptr;
        if (text && !copy)
            return E_OUTOFMEMORY;
        *static_cast<BSTR*>(to) = copy;
    } else if (vt == VT_UNKNOWN || vt == VT_DISPATCH) {
        IUnknown* object = *static_cast<IUnknown* const*>(from);
        if (object)
            object->AddRef();
        *static_cast<IUnknown**>(to) = object;
    } else if (vt == VT_VARIANT) {
        // VariantCopy clears its target first, so a cell with arbitrary bytes must become VT_EMPTY
        // before it.
        VariantInit(static_cast<VARIANT*>(to));
        return VariantCopy(static_cast<VARIANT*>(to), static_cast<const VARIANT*>(from));
    } else {
        std::memcpy(to, from, size);
    }
    return S_OK;
}

} // namespace

// Also serves as the list of permitted element types: SafeArrayCreate refuses a type whose size is
// 0 here.
ULONG FxVarTypeSize(VARTYPE vt) {
    switch (vt) {
    case VT_I1:
    case VT_UI1:
        return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR:
        return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_DATE:
        return 8;
    case VT_BSTR:
    case VT_UNKNOWN:
    case VT_DISPATCH:
        return sizeof(void*);
    case VT_VARIANT:
        return sizeof(VARIANT);
    default:
        return 0;
    }
}

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, const SAFEARRAYBOUND* bounds) {
    const ULONG size = FxVarTypeSize(vt);
    if (!size || !dims || dims > 64 || !bounds)
        return nullptr;
    size_t cells = 1;
    for (UINT i = 0; i < dims; ++i) {
        // Dividing first keeps the product from overflowing, and the test for zero avoids a
        // division by zero. Dimensions of 2^20 and 2^20 elements pass at exactly 2^40 cells; 2^21
        // and 2^20 are refused, as 2^21 exceeds 2^40 / 2^20.
        if (bounds[i].cElements && cells > (size_t(1) << 40) / bounds[i].cElements)
            return nullptr;
        cells *= bounds[i].cElements;
    }
    // SAFEARRAY already contains one bound, so three dimensions need room for two more.
    const size_t header = sizeof(SAFEARRAY) + (dims - 1) * sizeof(SAFEARRAYBOUND);
    auto* array = static_cast<SAFEARRAY*>(std::calloc(1, header));
    // The zeroed cells are null strings and null interfaces, ready for ClearCell. An array without
    // elements still gets one cell, since calloc may return null for zero bytes and that would
    // pass for a failure.
    void* data = std::calloc(cells ? cells : 1, size);
    if (!array || !data) {
        std::free(array);
        std::free(data);
        return nullptr;
    }
    array->cDims = static_cast<USHORT>(dims);
    array->fFeatures = FeaturesOf(vt);
    array->cbElements = size;
    array->pvData = data;
    // Callers list the first dimension first and the header stores it last: with three dimensions,
    // bounds[0] goes to rgsabound[2].
    for (UINT i = 0; i < dims; ++i)
        array->rgsabound[dims - 1 - i] = bounds[i];
    if (vt == VT_VARIANT)
        for (size_t i = 0; i < cells; ++i)
            VariantInit(static_cast<VARIANT*>(data) + i);
    // Entered last, so that the other functions accept the pointer only once the array is
    // complete.
    ArrayTable& table = Arrays();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.live.emplace(array, vt);
    return array;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements) {
    const SAFEARRAYBOUND bound{elements, lowerBound};
    return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
    if (!array)
        return S_OK;
    VARTYPE vt = VT_EMPTY;
    if (!Known(array, &vt))
        return E_INVALIDARG;
    if (array->cLocks)
        return DISP_E_ARRAYISLOCKED;
    {
        // The entry goes first, and the mutex is released before elements are cleared. An object's
        // Release may run code that calls back into these functions, which would deadlock on a
        // held mutex or find a half-cleared array.
        ArrayTable& table = Arrays();
        std::lock_guard<std::mutex> lock(table.mutex);
        table.live.erase(array);
    }
    const size_t cells = CellCount(array);
    for (size_t i = 0; i < cells; ++i)
        ClearCell(vt, static_cast<char*>(array->pvData) + i * array->cbElements);
    std::free(array->pvData);
    std::free(array);
    return S_OK;
}

// A null source succeeds with a null copy. The copy starts unlocked, whatever the source's lock
// count.
HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy) {
    if (!copy)
        return E_INVALIDARG;
    *copy = nullptr;
    VARTYPE vt = VT_EMPTY;
    if (!array)
        return S_OK;
    if (!Known(array, &vt))
        return E_INVALIDARG;
    SAFEARRAYBOUND bounds[64];
    // Turned back to first-to-last order because SafeArrayCreate reverses the list again. The
    // buffer's 64 places match the limit on dimensions there.
    for (USHORT i = 0; i < array->cDims; ++i)
        bounds[i] = array->rgsabound[array->cDims - 1 - i];
    SAFEARRAY* made = SafeArrayCreate(vt, array->cDims, bounds);
    if (!made)
        return E_OUTOFMEMORY;
    const size_t cells = CellCount(array);
    for (size_t i = 0; i < cells; ++i) {
        const size_t at = i * array->cbElements;
        const HRESULT hr = CopyCell(vt, static_cast<char*>(array->pvData) + at,
                                    static_cast<char*>(made->pvData) + at, array->cbElements);
        if (FAILED(hr)) {
            // Cells not reached yet are still empty, so destroying the partial copy releases only
            // what was copied.
            SafeArrayDestroy(made);
            return hr;
        }
    }
    *copy = made;
    return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* array) {
    return array && Known(array) ? array->cDims : 0;
}

UINT SafeArrayGetElemsize(SAFEARRAY* array) {
    return array && Known(array) ? array->cbElements : 0;
}

bool FxSafeArrayIsKnown(SAFEARRAY* array, VARTYPE* vt) {
    return array && vt && Known(array, vt);
}

HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt) {
    if (!array || !vt || !Known(array, vt))
        return E_INVALIDARG;
    return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* bound) {
    if (!array || !bound || !Known(array))
        return E_INVALIDARG;
    // Dimension 1 is stored last: of two dimensions, 1 reads rgsabound[1] and 2 reads
    // rgsabound[0].
    if (dim < 1 || dim > array->cDims)
        return DISP_E_BADINDEX;
    *bound = array->rgsabound[array->cDims - dim].lLbound;
    return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* bound) {
    if (!array || !bound || !Known(array))
        return E_INVALIDARG;
    if (dim < 1 || dim > array->cDims)
        return DISP_E_BADINDEX;
    // A lower bound of 5 with 3 elements gives 7; an empty dimension gives one less than its lower
    // bound, so -1 for 0.
    const SAFEARRAYBOUND& b = array->rgsabound[array->cDims - dim];
    *bound = static_cast<LONG>(static_cast<int64_t>(b.lLbound) + b.cElements - 1);
    return S_OK;
}

HRESULT FxSafeArrayBounds(SAFEARRAY* array, UINT dim, LONG* lower, LONG* upper) {
    const HRESULT hr = SafeArrayGetLBound(array, dim, lower);
    return FAILED(hr) ? hr : SafeArrayGetUBound(array, dim, upper);
}

// The caller owns the copy. Whatever `value` held is overwritten without being released, so it
// should come in empty, with room for one element.
HRESULT SafeArrayGetElement(SAFEARRAY* array, const LONG* indices, void* value) {
    VARTYPE vt = VT_EMPTY;
    if (!array || !indices || !value || !Known(array, &vt))
        return E_INVALIDARG;
    size_t cell = 0;
    if (!CellOffset(array, indices, cell))
        return DISP_E_BADINDEX;
    return CopyCell(vt, static_cast<char*>(array->pvData) + cell * array->cbElements, value,
                    array->cbElements);
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, const LONG* indices, const void* value) {
    VARTYPE vt = VT_EMPTY;
    if (!array || !indices || !Known(array, &vt))
        return E_INVALIDARG;
    // Null is a valid string or interface element; for the other types `value` is an address that
    // must be read.
    if (!value && vt != VT_BSTR && vt != VT_UNKNOWN && vt != VT_DISPATCH)
        return E_INVALIDARG;
    size_t cell = 0;
    if (!CellOffset(array, indices, cell))
        return DISP_E_BADINDEX;
    void* target = static_cast<char*>(array->pvData) + cell * array->cbElements;
    // A string or interface element is given by value, the others by address.
    const void* from = value;
    if (vt == VT_BSTR || vt == VT_UNKNOWN || vt == VT_DISPATCH)
        from = &value;
    // The new value is built before the old one is cleared, so a failed copy leaves the element
    // unchanged, and an element's own string can be put back into it.
    char fresh[sizeof(VARIANT)];
    const HRESULT hr = CopyCell(vt, from, fresh, array->cbElements);
    if (FAILED(hr))
        return hr;
    ClearCell(vt, target);
    // Ownership moves with the bytes, which is why `fresh` is not cleared afterwards.
    std::memcpy(target, fresh, array->cbElements);
    return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* array) {
    if (!array || !Known(array))
        return E_INVALIDARG;
    if (array->cLocks == 0xFFFF)
        return E_UNEXPECTED;
    ++array->cLocks;
    return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* array) {
    if (!array || !Known(array))
        return E_INVALIDARG;
    if (array->cLocks == 0)
        return E_UNEXPECTED;
    --array->cLocks;
    return S_OK;
}

// Success leaves the array locked, and SafeArrayDestroy refuses it until a matching
// SafeArrayUnaccessData. On failure the pointer is null and there is no lock to undo.
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) {
    if (!data)
        return E_INVALIDARG;
    const HRESULT hr = SafeArrayLock(array);
    *data = SUCCEEDED(hr) ? array->pvData : nullptr;
    return hr;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) {
    return SafeArrayUnlock(array);
}

long FxLiveSafeArrayCount() {
    ArrayTable& table = Arrays();
    std::lock_guard<std::mutex> lock(table.mutex);
    return static_cast<long>(table.live.size());
}
