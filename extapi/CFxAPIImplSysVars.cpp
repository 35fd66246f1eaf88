// System variables by name: read and written through the SDK's system-variable dictionary on the
// drawing of the object's document, writes checked by the variable validator and undoable.

#include "CFxAPIImpl.h"
#include "FxEntityChainCheck.h"
#include "CFxDatabase.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxSetVarValidator.h"
#include "CFxString.h"
#include "CFxSystemServices.h"
#include "OdDbSymbolTableRecord.h"
#include "OdDbUnitsFormatter.h"
#include "OdError.h"
#include "OdRxDictionary.h"
#include "OdRxInit.h"
#include "OdSysVarInfo.h"
#include "kvt_resbufW.h"

#include <QCoreApplication>

#include <cstring>

namespace {

// The dictionary is looked up at each call: modules may replace it while the program runs.
OdSysVarInfoPtr SysVarEntry(const OdString& name) {
    OdRxDictionary* registry = odrxSysRegistry();
    if (!registry)
        return OdSysVarInfoPtr();
    const OdRxDictionaryPtr dictionary = OdRxDictionary::cast(registry->getAt(OdString(ODDB_SYSVARDICT_KEY)));
    if (dictionary.isNull())
        return OdSysVarInfoPtr();
    return OdSysVarInfo::cast(dictionary->getAt(name));
}

OdResBufPtr CurrentValue(OdDbDatabase* database, const OdString& name) {
    try {
        return database->getSysVar(name);
    } catch (const OdError&) {
        return OdResBufPtr();
    }
}

// The name of the symbol-table record the id stands for; empty for anything else.
OdString RecordName(const OdDbObjectId& id) {
    if (id.isNull())
        return OdString();
    try {
        const OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(id.openObject(OdDb::kForRead));
        return record.isNull() ? OdString() : record->getName();
    } catch (const OdError&) {
        return OdString();
    }
}

void SetShort(kvt_resbufW& record, int value) {
    record.restype = 5003;
    record.value.shortValue = static_cast<short>(value);
}

// By layer 256, by block 0, an index colour its index, a true colour its packed form; false for a
// colour of any other method.
bool FillColor(const OdCmColor& color, kvt_resbufW& record) {
    switch (color.colorMethod()) {
    case OdCmColor::kByLayer:
    case OdCmColor::kByBlock:
    case OdCmColor::kByACI:
        SetShort(record, color.colorIndex());
        return true;
    case OdCmColor::kByColor:
        record.restype = 5010;
        record.value.longValue = static_cast<int32_t>(color.color());
        return true;
    default:
        return false;
    }
}

} // namespace

int CFxAPIImpl::SetVarA(const char* name, const kvt_resbufA* value) {
    if (!name || !value)
        return RefuseWith(KVT_ERRNO_NULL_ARGUMENT);
    ClearError();
    kvt_resbufA first = *value;
    first.next = nullptr;
    kvt_resbufW* wide = ConvertToW(&first);
    if (!wide)
        return -5001;
    const int status = SetVarW(AnsiArgToString(name).c_str(), wide);
    FreeResbufChainW(wide);
    return status;
}

int CFxAPIImpl::SetVarW(const char16_t* name, const kvt_resbufW* value) {
    if (!name || !value)
        return RefuseWith(KVT_ERRNO_NULL_ARGUMENT);
    ClearError();
    // Only the first record is the value.
    if (FxChainHoldsNonFinite(value, 1))
        return RefuseWith(KVT_ERRNO_BAD_VALUE);
    OdResBuf* head = nullptr;
    const int converted = ResbufChainToOdResBuf(value, &head);
    OdResBufPtr newValue;
    newValue.attach(head); // takes over the reference the conversion handed out
    if (converted != 5100)
        return converted;
    if (!name || newValue.isNull())
        return -5001;
    const OdString upper = OdString(name).upper();
    const OdSysVarInfoPtr entry = SysVarEntry(upper);
    OdDbDatabase* database = GetDatabaseIfAny();
    if (!database)
        return -5001;
    const OdResBufPtr current = entry.isNull() ? OdResBufPtr() : CurrentValue(database, upper);
    if (current.isNull()) {
        SetErrno(KVT_ERRNO_BAD_VALUE); // no variable of that name
        return -5001;
    }
    if (!entry->setFn) {
        const QString line = QCoreApplication::translate("CFxAPIImpl", "%1 is read only.\n")
                                 .arg(CFxString(upper.c_str()).toQString());
        if (CFxSystemServices* services = GetFxSystemServices())
            services->PrintLine(CFxString(line), nullptr);
        return 5019;
    }
    try {
        const CFxSetVarValidator* validator = CFxSetVarValidator::GetValidator();
        if (validator && !validator->IsValid(upper, newValue.get(), database)) {
            SetErrno(KVT_ERRNO_BAD_VALUE);
            return -5001;
        }
        if (entry->mapFn) {
            // A short for a colour is an index; the map function takes the colour's text form.
            if (current->restype() == OdResBuf::kRtColor && value->restype == 5003)
                newValue = OdResBuf::newRb(
                    OdResBuf::kRtString, OdDbUnitsFormatter::formatColor(OdCmColor(value->value.shortValue)));
            entry->mapFn(database, newValue.get(), 1);
        }
        if (!current->isEqualTo(newValue.get())) {
            StartUndoGroup();
            database->setSysVar(upper, newValue.get());
        } else if (CFxSystemServices* services = GetFxSystemServices()) {
            // The value held already, set again, is still the person's set of a host variable: the
            // profile keeps it over what another session wrote meanwhile.
            if (CFxHostAppServicesImpl* host = services->GetHostAppServices())
                host->NoteSetByName(upper);
        }
    } catch (const OdError&) {
        // The variable's setter refused the value (out of its range, of a type it does not take).
        SetErrno(KVT_ERRNO_BAD_VALUE);
        return -5001;
    }
    return 5100;
}

// The wide twin clears the error number only after it has read the value, so that ERRNO reads as
// the call before left it: this one must not clear it first.
int CFxAPIImpl::GetVarA(const char* name, kvt_resbufA* value) {
    kvt_resbufW wide;
    std::memset(&wide, 0, sizeof wide);
    if (!name || !value)
        return RefuseNull();
    const int status = GetVarW(AnsiArgToString(name).c_str(), &wide);
    if (status != 5100)
        return status;
    const int converted = ConvertToA(&wide, value);
    if (wide.restype == 5005)
        StrFreeW(wide.value.string);
    return converted == 5100 ? status : converted;
}

int CFxAPIImpl::GetVarW(const char16_t* name, kvt_resbufW* record) {
    OdDbDatabase* database = GetDatabaseIfAny();
    const OdString upper = name ? OdString(name).upper() : OdString();
    // The value is read before the error number is cleared: ERRNO reads as the operation before
    // left it, not as the 0 that this call puts there.
    const OdResBufPtr value = database && name && record ? CurrentValue(database, upper) : OdResBufPtr();
    if (!name || !record)
        return RefuseNull();
    ClearError();
    if (!database)
        return -5001;
    const OdSysVarInfoPtr entry = value.isNull() ? OdSysVarInfoPtr() : SysVarEntry(upper);
    if (entry.isNull()) {
        SetErrno(KVT_ERRNO_BAD_VALUE); // no variable of that name
        return -5001;
    }
    try {
        if (entry->setFn && entry->mapFn)
            entry->mapFn(database, value.get(), 0);
        return FillRecord(*value, *record);
    } catch (const OdError&) {
        return -5001;
    }
}

// The caller's record by the value's type; the record is untouched when the type has no form.
int CFxAPIImpl::FillRecord(const OdResBuf& value, kvt_resbufW& record) {
    const int type = value.restype();
    kvt_resbufW filled;
    std::memset(&filled, 0, sizeof filled);
    if (type >= 280 && type <= 289) {
        SetShort(filled, value.getInt8());
    } else if (type >= 290 && type <= 299) {
        SetShort(filled, value.getBool() ? 1 : 0);
    } else if (type >= 330 && type <= 369) {
        filled.restype = 5005;
        filled.value.string = StrDupW(RecordName(value.getObjectId()).c_str());
    } else if (type == 5001 || type == 5004 || type == 5008) {
        filled.restype = 5001;
        filled.value.real = value.getDouble();
    } else if (type == 5002 || type == 5009) {
        const OdGePoint3d point = value.getPoint3d();
        filled.restype = static_cast<short>(type);
        filled.value.point[0] = point.x;
        filled.value.point[1] = point.y;
        filled.value.point[2] = type == 5002 ? 0.0 : point.z;
    } else if (type == 5003) {
        SetShort(filled, value.getInt16());
    } else if (type == 5005) {
        filled.restype = 5005;
        filled.value.string = StrDupW(value.getString().c_str());
    } else if (type == 5010) {
        filled.restype = 5010;
        filled.value.longValue = value.getInt32();
    } else if (type == OdResBuf::kRtColor) {
        if (!FillColor(value.getColor(), filled))
            return -5001;
    } else {
        return -5001;
    }
    if (filled.restype == 5005 && !filled.value.string)
        return -5000;
    record.restype = filled.restype;
    record.value = filled.value;
    record.next = nullptr;
    return 5100;
}
