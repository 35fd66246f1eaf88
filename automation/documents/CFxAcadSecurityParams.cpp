/*
 * Maps each security property onto one field of the active drawing's record. A generated put or
 * get calls PutField or GetField with two member pointers, one for the part of the record and one
 * for the field in it; these fetch the record through ReadActive and convert the value with Store
 * or Hand. Nothing is kept between calls, so two calls in a row can reach different drawings if
 * the active document changes.
 */
#include "CFxAcadSecurityParams.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "OdError.h"

namespace {

CFxDatabase* ActiveDatabase() {
    CFxDocument* document = ACTIVE_DOCUMENT();
    return document ? document->GetFxDatabase() : nullptr;
}

// Numbers are held unsigned in the record and passed as LONG.
void Store(OdUInt32& field, LONG value) {
    // The cast keeps the bits: -1 is stored as 4294967295, and Hand gives it back as -1.
    field = static_cast<OdUInt32>(value);
}
void Store(OdString& field, BSTR value) {
    field = value ? OdString(value, static_cast<int>(SysStringLen(value))) : OdString();
}
void Hand(const OdUInt32& field, LONG* out) {
    *out = static_cast<LONG>(field);
}
// The client receives a new string and must free it with SysFreeString.
void Hand(const OdString& field, BSTR* out) {
    *out = SysAllocStringLen(field.c_str(), static_cast<UINT>(field.getLength()));
}

// Starts from the stored record because WriteActive replaces all of it; with a fresh record,
// setting one property would wipe the other ten.
template <class Part, class Field, class Value>
HRESULT PutField(Part FxSecurityRecord::*part, Field Part::*field, Value value) {
    try {
        FxSecurityRecord record;
        if (!CFxAcadSecurityParams::ReadActive(record))
            return E_FAIL;
        Store(record.*part.*field, value);
        return CFxAcadSecurityParams::WriteActive(record) ? S_OK : E_FAIL;
    } catch (const OdError&) {
        return E_FAIL;
    }
}

template <class Part, class Field, class Value>
HRESULT GetField(Part FxSecurityRecord::*part, Field Part::*field, Value* out) {
    if (!out)
        return E_INVALIDARG;
    try {
        FxSecurityRecord record;
        if (!CFxAcadSecurityParams::ReadActive(record))
            return E_FAIL;
        Hand(record.*part.*field, out);
        return S_OK;
    } catch (const OdError&) {
        return E_FAIL;
    }
}

} // namespace

bool CFxAcadSecurityParams::Read(const OdDbDatabase* database, FxSecurityRecord& record) {
    // The signature is read only when the password part exists, so after false the record must not
    // be used.
    if (!database->securityParams(record.params))
        return false;
    record.signature = odDbSecuritySignature(database);
    return true;
}

void CFxAcadSecurityParams::Write(OdDbDatabase* database, const FxSecurityRecord& record) {
    database->setSecurityParams(record.params, true);
    odDbSetSecuritySignature(database, record.signature);
}

bool CFxAcadSecurityParams::ReadActive(FxSecurityRecord& record) {
    CFxDatabase* database = ActiveDatabase();
    return database && Read(database, record);
}

bool CFxAcadSecurityParams::WriteActive(const FxSecurityRecord& record) {
    CFxDatabase* database = ActiveDatabase();
    if (!database)
        return false;
    Write(database, record);
    return true;
}

// The compiler picks the Store or Hand overload from the field's type: put_KeyLength(128) passes
// params and nKeyLength and so stores an unsigned 128, while put_Password takes the string
// overload.
#define FX_SECURITY_PARAMS_DEFINE(Name, Type, part, field)                                                   \
    HRESULT CFxAcadSecurityParams::put_##Name(Type pVal) {                                                   \
        return PutField(&FxSecurityRecord::part, &decltype(FxSecurityRecord::part)::field, pVal);            \
    }                                                                                                        \
    HRESULT CFxAcadSecurityParams::get_##Name(Type* pVal) {                                                  \
        return GetField(&FxSecurityRecord::part, &decltype(FxSecurityRecord::part)::field, pVal);            \
    }
FX_SECURITY_PARAMS_PROPERTIES(FX_SECURITY_PARAMS_DEFINE)
#undef FX_SECURITY_PARAMS_DEFINE
