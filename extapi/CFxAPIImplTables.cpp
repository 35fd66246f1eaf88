// The table functions of the extension API: stepping through and searching the symbol tables and
// the dictionaries kept as tables, modifying and making records from data chains, making a record
// current, renaming, erasing and the purge test. The records travel as the chains that
// TableRecordToChain builds; the table access layer does the database work.

#include "CFxAPIImpl.h"
#include "FxEntityChainCheck.h"
#include "CFxDatabase.h"
#include "CFxUtils.h"
#include "OdDbAuditInfo.h"
#include "OdDbDictionary.h"
#include "OdDbSymbolTable.h"
#include "OdDbSymbolTableRecord.h"
#include "OdDbSymbolTables.h"
#include "OdDbUCSTableRecord.h"
#include "OdError.h"
#include "kvt_resbufW.h"

namespace {

// These numbers are what extensions receive. TblDelW tells 5100 from 5000 in the purge test's
// answer, so the two must stay distinct.
constexpr int kRtNorm = 5100;
constexpr int kRtNone = 5000;
constexpr int kRtError = -5001;
constexpr int kRtInvalidName = 5019;
constexpr short kErrnoDuplicateRecord = 77;
// Compared with CFxString::length(): a name of 255 passes, one of 256 gets 5019, both when making
// and when renaming.
constexpr int kMaxRecordName = 255;

// The tables whose records are neither renamed, erased nor purged through the table functions.
// Letter case is ignored, as in every other lookup of a table name.
bool IsProtectedTable(const CFxString& table) {
    for (const char16_t* name : {u"APPID", u"VPORT", u"LAYOUT"})
        if (table.equalNoCase(CFxString(name)))
            return true;
    return false;
}

// The string of the chain's first buffer of the group: 5100, the lookup's status when there is
// none, -5001 when it holds no string.
int ChainString(const kvt_resbufW* chain, int group, CFxString& text) {
    kvt_resbufW* found = nullptr;
    const int status = CFxAPI::GetResBuf(const_cast<kvt_resbufW*>(chain), group, found);
    if (status != kRtNorm)
        return status;
    // Tested before CFxString reads the pointer. A buffer of the right group without text gives
    // -5001 and leaves the caller's text unchanged.
    if (!found->value.string)
        return kRtError;
    text = CFxString(found->value.string);
    return kRtNorm;
}

// The chain from its third buffer on: the record's data behind its group 0 and group 2.
const kvt_resbufW* RecordData(const kvt_resbufW* chain) {
    // Counts positions, while ChainString searches by group. For (0 LAYER)(2 WALLS)(62 3) the
    // answer is the 62 buffer; a chain of two buffers or fewer gives null.
    return chain && chain->next ? chain->next->next : nullptr;
}

// Whether the new record passes the drawing's audit, nothing fixed and nothing printed.
bool PassesAudit(const OdDbObjectId& id) {
    // An exception while opening or auditing counts as a failed audit, so TblMakeW erases the
    // record just as it does one with errors.
    try {
        OdDbAuditInfo audit;
        audit.setFixErrors(false);
        audit.setPrintDest(OdAuditInfo::kSilent);
        OdDbObjectPtr record = id.openObject(OdDb::kForWrite);
        return record && record->audit(&audit) == eOk && audit.numErrors() == 0;
    } catch (const OdError&) {
        return false;
    }
}

// The named UCS becomes the drawing's current one: its name, origin and axes.
void MakeUcsCurrent(OdDbDatabase* db, const OdDbObjectId& ucsId) {
    // The cast gives null for a record of another class. The throw below then becomes the -5001 of
    // TblSetCurrentW, whose try surrounds this call.
    OdDbUCSTableRecordPtr ucs = OdDbUCSTableRecord::cast(ucsId.openObject());
    if (!ucs)
        throw OdError(eNotThatKindOfClass);
    odDbSetUCSORG(db, ucs->origin(), true);
    odDbSetUCSXDIR(db, ucs->xAxis(), true);
    odDbSetUCSYDIR(db, ucs->yAxis(), true);
    odDbSetUCSNAME(db, ucsId, true);
}

// Takes back a record after a failed make. Exceptions are swallowed so that the caller can still
// return the status that made it give up.
void EraseRecord(const OdDbObjectId& id) {
    try {
        if (OdDbObjectPtr record = id.openObject(OdDb::kForWrite))
            record->erase(true);
    } catch (const OdError&) {
    }
}

// A record of a table by names in the object's drawing: 5100, -5001 without a drawing or a name,
// or the failing lookup's status.
int FindTableRecord(CFxAPIImpl& api, const char16_t* table, const char16_t* name, OdDbObjectId& tableId,
                    OdDbObjectId& recordId) {
    // Callers rely on this test: once the lookup has answered 5100, the database pointer and both
    // names are known to be non-null.
    if (!api.GetDatabaseIfAny() || !table || !name)
        return kRtError;
    return api.GetTableUtils().FindRecord(CFxString(table), CFxString(name), tableId, recordId);
}

// After a lookup that failed: a table name that names no table is a value not known (ERRNO 3).
// A record missing from a table is left to the general failure.
void NoteUnknownTable(CFxAPIImpl& api, const char16_t* table) {
    OdDbObjectId id;
    // Looks the table up again just to tell the two failures apart. Without a drawing or a table
    // name ERRNO is left alone as well.
    if (table && api.GetDatabaseIfAny() && api.GetTableUtils().GetTableId(CFxString(table), id) != kRtNorm)
        api.SetErrno(KVT_ERRNO_BAD_VALUE);
}

} // namespace

// A null name is judged as the empty string. Kind 0 applies the block name rule, kind 1 the xref
// name rule, and any other kind is refused whatever the name.
int CFxAPIImpl::IsValidNameW(const char16_t* name, int kind) {
    ClearError();
    const CFxString text(name ? name : u"");
    switch (kind) {
    case 0:
        return CFxUtils::IsValidBlockName(text) ? kRtNorm : kRtError;
    case 1:
        return CFxUtils::IsValidXRefName(text) ? kRtNorm : kRtError;
    default:
        return kRtError;
    }
}

int CFxAPIImpl::IsValidNameA(const char* name, int kind) {
    // The temporary string lives until the end of the full expression, so the pointer stays valid
    // throughout the wide call. The ANSI twins further down depend on the same lifetime.
    return IsValidNameW(AnsiArgToString(name).c_str(), kind);
}

// Steps through a table one record per call. The table utilities keep the place between calls and
// are asked for the record just reached, which is turned into a chain the caller frees. Null
// stands for the end as well as for a failure; an unknown table also sets ERRNO.
kvt_resbufW* CFxAPIImpl::TblNextW(const char16_t* table, int rewind) {
    ClearError();
    if (!GetDatabaseIfAny() || !table)
        return nullptr;
    CKVTTableUtils& tables = GetTableUtils();
    OdDbObjectId tableId;
    if (tables.GetTableId(CFxString(table), tableId) != kRtNorm) {
        NoteUnknownTable(*this, table);
        return nullptr;
    }
    OdDbObjectPtr position;
    tables.GetRecordOwnerId(tableId, rewind, position);
    OdDbObjectPtr tableObject = tableId.openObject();
    // Symbol tables and dictionaries are stepped by different routines. Starting from -5001 makes
    // an object that is neither yield null instead of the record left from an earlier step.
    int status = kRtError;
    if (OdDbSymbolTable::cast(tableObject))
        status = tables.NextRecord(tableId, rewind, position);
    else if (OdDbDictionary::cast(tableObject))
        status = tables.NextDictionaryEntry(tableId, rewind, position);
    if (status != kRtNorm)
        return nullptr;
    OdDbObjectId recordId;
    tables.GetLastRecordId(recordId);
    return recordId.isNull() ? nullptr : TableRecordToChain(tableId, recordId);
}

// The search runs twice. TblObjNameW clears the error state, refuses null names and notes an
// unknown table; its entity name is discarded. SearchRecord then repeats the search because it is
// the one that takes setNext.
kvt_resbufW* CFxAPIImpl::TblSearchW(const char16_t* table, const char16_t* name, int setNext) {
    int64_t entityName[2] = {0, 0};
    if (TblObjNameW(table, name, entityName) != kRtNorm)
        return nullptr;
    CKVTTableUtils& tables = GetTableUtils();
    OdDbObjectId tableId, recordId;
    if (tables.GetTableId(CFxString(table), tableId) != kRtNorm ||
        tables.SearchRecord(tableId, CFxString(name), recordId, setNext != 0) != kRtNorm)
        return nullptr;
    return TableRecordToChain(tableId, recordId);
}

// A null out is refused before anything is looked up. When the lookup fails, out is not written
// and the lookup's own status is returned.
int CFxAPIImpl::TblObjNameW(const char16_t* table, const char16_t* name, int64_t* out) {
    if (!out)
        return RefuseNull();
    ClearError();
    OdDbObjectId tableId, recordId;
    const int status = FindTableRecord(*this, table, name, tableId, recordId);
    if (status != kRtNorm) {
        NoteUnknownTable(*this, table);
        return status;
    }
    return GetEntityName(recordId, out);
}

// Resolves the table on the way to the record name, but does not search for the record, since
// TblMakeW needs it to be absent. The table name comes back in capitals, which the plain
// comparisons in TblMakeW need: "appdata" in the chain becomes "APPDATA".
int CFxAPIImpl::FindChainRecord(const kvt_resbufW* chain, CFxString& table, OdDbObjectId& tableId,
                                CFxString& name) {
    int status = ChainString(chain, 0, table);
    if (status != kRtNorm)
        return status;
    table.makeUpper();
    status = GetTableUtils().GetTableId(table, tableId);
    if (status != kRtNorm)
        return status;
    return ChainString(chain, 2, name);
}

// Group 2 only selects the record; the data applied starts at the third buffer. The chain
// therefore has to open with its groups 0 and 2.
int CFxAPIImpl::TblModW(const kvt_resbufW* chain) {
    ClearError();
    if (!GetDatabaseIfAny())
        return kRtError;
    // Numbers that are not finite are turned away before any lookup or write, so such a chain
    // leaves the drawing as it was.
    if (FxChainHoldsNonFinite(chain))
        return RefuseWith(KVT_ERRNO_BAD_VALUE);
    CFxString table, name;
    OdDbObjectId tableId, recordId;
    int status = FindChainRecord(chain, table, tableId, name);
    if (status == kRtNorm)
        status = GetTableUtils().SearchRecord(tableId, name, recordId, false);
    if (status != kRtNorm)
        return status;
    StartUndoGroup();
    OdDbObjectPtr record = recordId.openObject(OdDb::kForWrite);
    if (!record)
        return kRtError;
    return ModifyObjectFromChain(RecordData(chain), record, true, this);
}

// The caller's chain with 100 "AcDbXrecord" behind its first buffer, as an xrecord reads it.
int CFxAPIImpl::XrecordChain(const kvt_resbufW* chain, kvt_resbufW*& copy) {
    copy = nullptr;
    int status = CopyResbufW(chain, &copy);
    if (status != kRtNorm)
        return status;
    char16_t* marker = StrDupW(u"AcDbXrecord");
    kvt_resbufW value{};
    value.value.string = marker;
    // Pushing at the link behind the first buffer turns (0 APPDATA)(2 NAME) into (0 APPDATA)(100
    // AcDbXrecord)(2 NAME). The caller's own chain is not changed.
    status = marker ? PushResbuf(&copy->next, 100, &value.value) : kRtError;
    // On failure the marker and the copy are both freed and copy is nulled, so the caller has
    // nothing to release. On success the caller frees the copy.
    if (status != kRtNorm) {
        StrFreeW(marker);
        FreeResbufChainW(copy);
        copy = nullptr;
    }
    return status;
}

// Makes a record in a fixed order: check the chain and the name, refuse a duplicate, create the
// record, fill it, audit it. Once the record exists, a failing status erases it again; success
// leaves its id with the entity maker as the result.
int CFxAPIImpl::TblMakeW(const kvt_resbufW* chain) {
    ClearError();
    if (!GetDatabaseIfAny())
        return kRtError;
    if (FxChainHoldsNonFinite(chain))
        return RefuseWith(KVT_ERRNO_BAD_VALUE);
    CFxString table;
    int status = ChainString(chain, 0, table);
    if (status != kRtNorm)
        return status;
    table.makeUpper();
    // Blocks are defined through the entity maker's block sequence.
    if (table == CFxString(u"BLOCK"))
        return kRtError;
    CKVTTableUtils& tables = GetTableUtils();
    OdDbObjectId tableId, recordId;
    CFxString name;
    status = FindChainRecord(chain, table, tableId, name);
    if (status != kRtNorm)
        return status;
    if (name.length() > kMaxRecordName || !CFxUtils::IsValidBlockName(name))
        return kRtInvalidName;
    // Success is the bad case here: 5100 means that the name is taken.
    if (tables.SearchRecord(tableId, name, recordId, false) == kRtNorm) {
        SetErrno(kErrnoDuplicateRecord);
        return kRtError;
    }
    status = tables.CreateRecord(tableId, table, name, recordId);
    if (status != kRtNorm)
        return status;
    kvt_resbufW* copy = nullptr;
    // An APPDATA record gets the whole chain with the xrecord marker. Records of other tables get
    // the data from the third buffer on, and copy stays null.
    const bool isAppData = table == CFxString(u"APPDATA");
    if (isAppData && (status = XrecordChain(chain, copy)) != kRtNorm) {
        EraseRecord(recordId);
        return status;
    }
    StartUndoGroup();
    OdDbObjectPtr record = recordId.openObject(OdDb::kForWrite);
    status =
        record ? ModifyObjectFromChain(isAppData ? copy : RecordData(chain), record, false, this) : kRtError;
    // Lets go of the object before the audit or the erasing opens the same id for writing again.
    record.release();
    FreeResbufChainW(copy);
    if (status == kRtNorm && !PassesAudit(recordId))
        status = kRtError;
    // A record the chain could not fill is not left behind half made.
    if (status != kRtNorm)
        EraseRecord(recordId);
    else
        GetEntityMaker().SetResultId(recordId);
    return status;
}

// The class of the table object, not the table's name, decides which setting changes; other tables
// give -5001. The database pointer needs no test of its own, because FindTableRecord fails when
// there is no drawing.
int CFxAPIImpl::TblSetCurrentW(const char16_t* table, const char16_t* name) {
    ClearError();
    CFxDatabase* db = GetDatabaseIfAny();
    OdDbObjectId tableId, recordId;
    const int status = FindTableRecord(*this, table, name, tableId, recordId);
    if (status != kRtNorm)
        return status;
    try {
        OdDbObjectPtr tableObject = tableId.openObject();
        if (OdDbDimStyleTable::cast(tableObject))
            db->setDIMSTYLE(recordId);
        else if (OdDbLayerTable::cast(tableObject))
            db->setCLAYER(recordId);
        else if (OdDbLinetypeTable::cast(tableObject))
            db->setCELTYPE(recordId);
        else if (OdDbTextStyleTable::cast(tableObject))
            db->setTEXTSTYLE(recordId);
        else if (OdDbUCSTable::cast(tableObject))
            MakeUcsCurrent(db, recordId);
        else
            return kRtError;
    } catch (const OdError&) {
        return kRtError;
    }
    return kRtNorm;
}

int CFxAPIImpl::TblRenameW(const char16_t* table, const char16_t* oldName, const char16_t* newName) {
    ClearError();
    if (!GetDatabaseIfAny() || !table || !oldName || !newName)
        return kRtError;
    const CFxString tableName(table);
    // Groups are renamed through their dictionary by the group commands, not as table records.
    if (IsProtectedTable(tableName) || tableName.equalNoCase(CFxString(u"GROUP")))
        return kRtError;
    CKVTTableUtils& tables = GetTableUtils();
    OdDbObjectId tableId, recordId, taken;
    const int status = tables.FindRecord(tableName, CFxString(oldName), tableId, recordId);
    if (status != kRtNorm)
        return status;
    const CFxString name(newName);
    if (name.length() > kMaxRecordName || !CFxUtils::IsValidBlockName(name))
        return kRtInvalidName;
    // Another record of that name: a new spelling of the record's own name is no clash.
    if (tables.SearchRecord(tableId, name, taken, false) == kRtNorm && taken != recordId)
        return kRtError;
    try {
        // An entry of this dictionary is named by its key, so the dictionary is opened for writing
        // and the record itself is left alone.
        if (tableName.equalNoCase(CFxString(u"APPDATA"))) {
            OdDbDictionaryPtr appData = OdDbDictionary::cast(tableId.openObject(OdDb::kForWrite));
            return appData && appData->setName(CFxString(oldName), name) ? kRtNorm : kRtError;
        }
        OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(recordId.openObject(OdDb::kForWrite));
        if (!record)
            return kRtError;
        record->setName(name);
    } catch (const OdError&) {
        return kRtError;
    }
    return kRtNorm;
}

// Erases a record only when the purge test says it can go. The table is resolved first, so an
// unknown table returns the lookup's own status, while a failed purge test gives -5001.
int CFxAPIImpl::TblDelW(const char16_t* table, const char16_t* name) {
    ClearError();
    if (!GetDatabaseIfAny() || !table || !name)
        return kRtError;
    if (IsProtectedTable(CFxString(table)))
        return kRtError;
    CKVTTableUtils& tables = GetTableUtils();
    OdDbObjectId tableId, recordId;
    int status = tables.GetTableId(CFxString(table), tableId);
    if (status != kRtNorm)
        return status;
    // 5000 is the answer that lets the erasing go on. A record still in use answers 5100 and is
    // refused here.
    if (TblPurgeCheckW(table, name) != kRtNone)
        return kRtError;
    status = tables.SearchRecord(tableId, CFxString(name), recordId, false);
    if (status != kRtNorm)
        return status;
    try {
        OdDbObjectPtr record = recordId.openObject(OdDb::kForWrite);
        if (!record)
            return kRtError;
        return record->erase(true) == eOk ? kRtNorm : kRtError;
    } catch (const OdError&) {
        return kRtError;
    }
}

// Does no table work: the arguments are ignored and the answer is -5001.
int CFxAPIImpl::TblStubW(const char16_t*, int) {
    GetDatabaseIfAny();
    return kRtError;
}

int CFxAPIImpl::TblPurgeCheckW(const char16_t* table, const char16_t* name) {
    ClearError();
    CFxDatabase* db = GetDatabaseIfAny();
    if (table && IsProtectedTable(CFxString(table)))
        return kRtError;
    OdDbObjectId tableId, recordId;
    const int status = FindTableRecord(*this, table, name, tableId, recordId);
    if (status != kRtNorm)
        return status;
    try {
        OdDbObjectIdArray ids;
        ids.push_back(recordId);
        // The call strikes from the list the ids that are still referenced and erases nothing. One
        // id goes in: an empty list afterwards means the record is in use (5100), a list that
        // still holds it means it can be purged (5000).
        db->purge(ids);
        return ids.isEmpty() ? kRtNorm : kRtNone;
    } catch (const OdError&) {
        return kRtError;
    }
}

// ---------------------------------------------------------------------------------------------
// ANSI twins

kvt_resbufA* CFxAPIImpl::TblNextA(const char* table, int rewind) {
    // The wide chain is only a stage: it is converted and freed, and the caller owns the ANSI
    // chain alone.
    kvt_resbufW* wide = TblNextW(AnsiArgToString(table).c_str(), rewind);
    if (!wide)
        return nullptr;
    kvt_resbufA* chain = ConvertToA(wide);
    FreeResbufChainW(wide);
    return chain;
}

kvt_resbufA* CFxAPIImpl::TblSearchA(const char* table, const char* name, int setNext) {
    kvt_resbufW* wide = TblSearchW(AnsiArgToString(table).c_str(), AnsiArgToString(name).c_str(), setNext);
    if (!wide)
        return nullptr;
    kvt_resbufA* chain = ConvertToA(wide);
    FreeResbufChainW(wide);
    return chain;
}

int CFxAPIImpl::TblObjNameA(const char* table, const char* name, int64_t* out) {
    return TblObjNameW(AnsiArgToString(table).c_str(), AnsiArgToString(name).c_str(), out);
}

int CFxAPIImpl::TblModA(const kvt_resbufA* chain) {
    // Both a null chain and a failed conversion leave wide null. The first is passed on so that
    // TblModW decides the status; the second is refused here.
    kvt_resbufW* wide = chain ? ConvertToW(chain) : nullptr;
    if (chain && !wide)
        return Refuse();
    const int status = TblModW(wide);
    FreeResbufChainW(wide);
    return status;
}

int CFxAPIImpl::TblMakeA(const kvt_resbufA* chain) {
    kvt_resbufW* wide = chain ? ConvertToW(chain) : nullptr;
    if (chain && !wide)
        return Refuse();
    const int status = TblMakeW(wide);
    FreeResbufChainW(wide);
    return status;
}

int CFxAPIImpl::TblSetCurrentA(const char* table, const char* name) {
    return TblSetCurrentW(AnsiArgToString(table).c_str(), AnsiArgToString(name).c_str());
}

int CFxAPIImpl::TblRenameA(const char* table, const char* oldName, const char* newName) {
    return TblRenameW(AnsiArgToString(table).c_str(), AnsiArgToString(oldName).c_str(),
                      AnsiArgToString(newName).c_str());
}

int CFxAPIImpl::TblDelA(const char* table, const char* name) {
    return TblDelW(AnsiArgToString(table).c_str(), AnsiArgToString(name).c_str());
}

int CFxAPIImpl::TblStubA(const char* table, int value) {
    return TblStubW(AnsiArgToString(table).c_str(), value);
}

int CFxAPIImpl::TblPurgeCheckA(const char* table, const char* name) {
    return TblPurgeCheckW(AnsiArgToString(table).c_str(), AnsiArgToString(name).c_str());
}
