// The document object's members that act on the drawing as a file, as a set of system variables
// and as the target of command text: saving, closing, writing a selection to a new drawing,
// importing and exporting, purging, shape files, variables by name and commands.
#include "CFxAcadDocument.h"

#include "CFxAcadSecurityParams.h"
#include "CFxDatabaseImpl.h"
#include "CFxDatabaseSaver.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentFrame.h"
#include "CFxDocumentManager.h"
#include "CFxExport.h"
#include "CFxExpressionParserData.h"
#include "CFxFileData.h"
#include "CFxImport.h"
#include "CFxSaveEnvironment.h"
#include "CFxSetVarValidator.h"
#include "CFxSystemServices.h"
#include "FxAcadGuarded.h"
#include "FxAcadPointConversions.h"
#include "FxErrorDescription.h"
#include "FxInputRefusal.h"
#include "FxOpenFailure.h"
#include "FxRunCommand.h"
#include "FxSafeArray.h"
#include "FxWholeFile.h"
#include "OdDbFileWriter.h"
#include "OdDbHostAppServices.h"
#include "OdDbLayout.h"
#include "OdDbSymbolTable.h"
#include "OdDbSymbolTables.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdError.h"
#include "OdOxObject.h"
#include "OdRxInit.h"
#include "OdRxSystemServices.h"
#include "OdSysVarInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <cmath>

namespace {

bool IsMissing(const VARIANT& value) {
    return FxIsOmittedOrEmpty(value);
}

OdString ToOd(BSTR text) {
    return text ? OdString(text, static_cast<int>(SysStringLen(text))) : OdString();
}

// How each save type is written: as DWG or DXF, and in which drawing version. Types that are
// not listed name no format of their own (acUnknown, which Close passes, acNative and the later
// versions): they are written in the version the drawing was loaded in, as DXF when the name ends
// in ".dxf" and as DWG otherwise, so that the file is what its name says.
struct SaveAsFormat {
    int saveAsType;
    CFxFileData::FileType fileType;
    int version;
};
const SaveAsFormat kSaveAsFormats[] = {
    {acR09_dxf, CFxFileData::kDxf, 11},       {acR10_dxf, CFxFileData::kDxf, 13},
    {acR12_dwg, CFxFileData::kDwg, 16},       {acR12_dxf, CFxFileData::kDxf, 16},
    {acR13_dwg, CFxFileData::kDwg, 19},       {acR13_dxf, CFxFileData::kDxf, 19},
    {acR14_dwg, CFxFileData::kDwg, 21},       {acR14_dxf, CFxFileData::kDxf, 21},
    {ac2000_dwg, CFxFileData::kDwg, 23},      {ac2000_Template, CFxFileData::kDwg, 23},
    {ac2000_dxf, CFxFileData::kDxf, 23},      {ac2004_dwg, CFxFileData::kDwg, 25},
    {ac2004_Template, CFxFileData::kDwg, 25}, {ac2004_dxf, CFxFileData::kDxf, 25},
    {ac2007_dwg, CFxFileData::kDwg, 27},      {ac2007_Template, CFxFileData::kDwg, 27},
    {ac2007_dxf, CFxFileData::kDxf, 27},
};

// DXF when the name says so, else DWG (a template is a drawing file under another name).
CFxFileData::FileType DrawingTypeOfName(const OdString& fileName) {
    return CFxFileData::DrawingTypeOfName(CFxString(fileName).toQString(), CFxFileData::kDwg) ==
                   CFxFileData::kDxf
               ? CFxFileData::kDxf
               : CFxFileData::kDwg;
}

CFxFileData SaveTarget(int saveAsType, OdDb::DwgVersion loaded, const OdString& fileName) {
    CFxFileData target;
    target.SetType(DrawingTypeOfName(fileName));
    target.SetDwgVersion(loaded);
    for (const SaveAsFormat& row : kSaveAsFormats)
        if (row.saveAsType == saveAsType) {
            target.SetType(row.fileType);
            target.SetDwgVersion(static_cast<OdDb::DwgVersion>(row.version));
        }
    target.SetFilename(CFxString(fileName));
    return target;
}

// One property of a security-parameters object into the record.
HRESULT ReadProperty(IAcadSecurityParams* object, HRESULT (IAcadSecurityParams::*get)(LONG*),
                     OdUInt32& field) {
    LONG value = 0;
    const HRESULT hr = (object->*get)(&value);
    if (SUCCEEDED(hr))
        field = static_cast<OdUInt32>(value);
    return hr;
}
HRESULT ReadProperty(IAcadSecurityParams* object, HRESULT (IAcadSecurityParams::*get)(BSTR*),
                     OdString& field) {
    BSTR value = nullptr;
    const HRESULT hr = (object->*get)(&value);
    if (SUCCEEDED(hr))
        field = ToOd(value);
    SysFreeString(value);
    return hr;
}

// The security record a client's object describes, read property by property from a default
// record; the first failing property's result is returned.
HRESULT ReadSecurityRecord(IDispatch* object, FxSecurityRecord& record) {
    if (!object)
        return E_INVALIDARG;
    CComPtr<IAcadSecurityParams> params;
    if (FAILED(object->QueryInterface(IID_IAcadSecurityParams, reinterpret_cast<void**>(&params.p))) ||
        !params)
        return E_INVALIDARG;
    record = FxSecurityRecord();
    HRESULT hr = S_OK;
#define FX_READ_SECURITY_PROPERTY(Name, Type, part, field)                                                   \
    hr = ReadProperty(params, &IAcadSecurityParams::get_##Name, record.part.field);                          \
    if (FAILED(hr))                                                                                          \
        return hr;
    FX_SECURITY_PARAMS_PROPERTIES(FX_READ_SECURITY_PROPERTY)
#undef FX_READ_SECURITY_PROPERTY
    return S_OK;
}

const OdSysVarInfo* SysVarEntry(const OdString& name) {
    OdRxDictionary* registry = odrxSysRegistry();
    OdRxDictionaryPtr dictionary =
        registry ? OdRxDictionary::cast(registry->getAt(OdString(ODDB_SYSVARDICT_KEY))) : OdRxDictionaryPtr();
    if (dictionary.isNull())
        return nullptr;
    OdRxObjectPtr entry = dictionary->getAt(name);
    return dynamic_cast<const OdSysVarInfo*>(entry.get());
}

// A variable's value as a client gets it.
HRESULT ValueToVariant(const OdResBuf& value, VARIANT& out) {
    VariantInit(&out);
    switch (value.restype()) {
    case OdResBuf::kRtInt16:
        out.vt = VT_I2;
        out.iVal = value.getInt16();
        return S_OK;
    case OdResBuf::kRtInt32:
        out.vt = VT_I4;
        out.lVal = value.getInt32();
        return S_OK;
    case OdResBuf::kRtDouble:
    case OdResBuf::kRtAngle:
    case OdResBuf::kRtOrient:
        out.vt = VT_R8;
        out.dblVal = value.getDouble();
        return S_OK;
    case 290:
        out.vt = VT_BOOL;
        out.boolVal = value.getBool() ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    case 280:
        out.vt = VT_I2;
        out.iVal = static_cast<SHORT>(value.getInt8());
        return S_OK;
    case OdResBuf::kRtString: {
        const OdString text = value.getString();
        out.vt = VT_BSTR;
        out.bstrVal = SysAllocStringLen(text.c_str(), static_cast<UINT>(text.getLength()));
        return S_OK;
    }
    case OdResBuf::kRtPoint2d: {
        const OdGePoint2d point = value.getPoint2d();
        return Point2dToVariant(point.x, point.y, out);
    }
    case OdResBuf::kRtPoint3d: {
        const OdGePoint3d point = value.getPoint3d();
        return Point3dToVariant(point.x, point.y, point.z, out);
    }
    default:
        return E_FAIL;
    }
}

// A point given as an array of doubles: two elements make a 2D point, three a 3D point.
HRESULT ArrayToValue(const VARIANT& value, OdResBufPtr& out) {
    LONG lower = 0, upper = 0;
    HRESULT hr = FxSafeArrayBounds(value.parray, 1, &lower, &upper);
    if (FAILED(hr))
        return hr;
    switch (upper - lower + 1) {
    case 2: {
        double x = 0, y = 0;
        hr = SafeArrayToPoint2d(value, x, y);
        if (SUCCEEDED(hr))
            out = OdResBuf::newRb(OdResBuf::kRtPoint2d, OdGePoint2d(x, y));
        return hr;
    }
    case 3: {
        OdGePoint3d point;
        hr = VariantToPoint3d(value, point);
        if (SUCCEEDED(hr))
            out = OdResBuf::newRb(OdResBuf::kRtPoint3d, point);
        return hr;
    }
    default:
        return E_FAIL;
    }
}

// The value a client passed as a new variable value, by its VARIANT type.
HRESULT VariantToValue(const VARIANT& value, OdResBufPtr& out) {
    switch (value.vt) {
    case VT_I2:
        out = OdResBuf::newRb(OdResBuf::kRtInt16, static_cast<OdInt16>(value.iVal));
        return S_OK;
    case VT_I4:
        out = OdResBuf::newRb(OdResBuf::kRtInt32, static_cast<OdInt32>(value.lVal));
        return S_OK;
    case VT_R8:
        out = OdResBuf::newRb(OdResBuf::kRtDouble, value.dblVal);
        return S_OK;
    case VT_BSTR:
        out = OdResBuf::newRb(OdResBuf::kRtString, ToOd(value.bstrVal));
        return S_OK;
    case VT_BOOL:
        // Any non-zero boolean is on.
        out = OdResBuf::newRb(OdResBuf::kRtInt32, static_cast<OdInt32>(value.boolVal != 0 ? 1 : 0));
        return S_OK;
    case VT_ARRAY | VT_R8:
        return value.parray ? ArrayToValue(value, out) : E_INVALIDARG;
    default:
        return E_FAIL;
    }
}

// Whole numbers go to the setters in the smallest type that holds them, once: a 32-bit value
// that fits 16 bits becomes a 16-bit value, else a 16-bit value that fits 8 bits becomes an
// 8-bit one (type 280). A value that does not fit stays as it is.
void Narrow(OdResBuf& value) {
    if (value.restype() == OdResBuf::kRtInt32) {
        const OdInt32 number = value.getInt32();
        if (number >= INT16_MIN && number <= INT16_MAX) {
            value.setRestype(OdResBuf::kRtInt16);
            value.setInt16(static_cast<OdInt16>(number));
        }
        return;
    }
    if (value.restype() == OdResBuf::kRtInt16) {
        const OdInt16 number = value.getInt16();
        if (number >= INT8_MIN && number <= INT8_MAX) {
            value.setRestype(280);
            value.setInt8(static_cast<OdInt8>(number));
        }
    }
}

// The VARIANT type a variable's current type asks the new value to be brought to; VT_EMPTY for
// none.
VARTYPE ConversionFor(int restype) {
    switch (restype) {
    case OdResBuf::kRtDouble:
    case OdResBuf::kRtAngle:
    case OdResBuf::kRtOrient:
        return VT_R8;
    case OdResBuf::kRtInt16:
        return VT_I2;
    case OdResBuf::kRtInt32:
        return VT_I4;
    default:
        return VT_EMPTY;
    }
}

// The object ids of a selection set's items, in its order; an error of the set or of an item's
// identity is returned unchanged.
HRESULT SelectedIds(IAcadSelectionSet* set, OdDbObjectIdArray& ids) {
    CComPtr<IUnknown> enumerator;
    HRESULT hr = set->get__NewEnum(&enumerator);
    if (FAILED(hr))
        return hr;
    CComPtr<IEnumVARIANT> items;
    if (!enumerator ||
        FAILED(enumerator->QueryInterface(IEnumVARIANT::kIid, reinterpret_cast<void**>(&items.p))) || !items)
        return E_FAIL;
    items->Reset();
    LONG count = 0;
    hr = set->get_Count(&count);
    if (FAILED(hr))
        return hr;
    ids.reserve(count > 0 ? static_cast<unsigned>(count) : 0u);
    for (;;) {
        CComVariant item;
        ULONG fetched = 0;
        if (items->Next(1, &item, &fetched) != S_OK || fetched != 1)
            return S_OK;
        if (item.vt != VT_DISPATCH && item.vt != VT_UNKNOWN)
            return E_FAIL;
        CComPtr<IOdOxObjectIdentity> identity;
        if (!item.punkVal ||
            FAILED(item.punkVal->QueryInterface(IOdOxObjectIdentity::kIid,
                                                reinterpret_cast<void**>(&identity.p))) ||
            !identity)
            return E_POINTER;
        OdDbObjectId id;
        hr = identity->GetObjectId(&id);
        if (FAILED(hr))
            return hr;
        ids.append(id);
    }
}

// Writes a drawing made for the purpose (a selection written out) through the writer of drawing
// files, as a save writes: the target is checked first (a regular file or none, not held by
// another session, its folder writable) and replaced only by the whole file.
HRESULT WriteDrawingCopy(const OdDbDatabasePtr& drawing, const CFxFileData& record) {
    auto* impl = dynamic_cast<CFxDatabaseImpl*>(drawing.get());
    if (!impl)
        return FxReportError(E_FAIL,
                             QCoreApplication::translate("CFxAcadDocument", "%1 could not be written.")
                                 .arg(record.GetFilename().toQString())
                                 .toStdU16String());
    CFxDatabaseSaver saver(*impl, *CFxSaveEnvironment::Get());
    if (saver.WriteCopy(record))
        return S_OK;
    return FxReportError(E_FAIL, saver.Failure().toStdU16String());
}

// A save the drawing declined: the failure, with the words that say why (a file open in another
// session, a read-only drawing, a full disk).
HRESULT SaveDeclined(CFxDatabase* database) {
    return FxReportError(E_FAIL, database->GetSaveFailure().toQString().toStdU16String());
}

// A drawing just written to its file is unmodified, as after a typed save, and its window names
// the file at once: no command ends, so no idle prompt brings the title up to date.
void NoteSaved(CFxDocument* document) {
    document->GetFxDatabase()->setDBMOD(0);
    if (auto* frame = dynamic_cast<CFxDocumentFrame*>(document->GetDocumentWindow()))
        frame->RefreshTitle();
}

} // namespace

HRESULT CFxAcadDocument::Save() {
    return WithDocument([&]() -> HRESULT {
        // A save the drawing declines (no file, a held or unwritable file) is a failure: the
        // caller must not take the drawing as saved.
        if (!m_document->GetFxDatabase()->Save(nullptr, true))
            return SaveDeclined(m_document->GetFxDatabase());
        NoteSaved(m_document);
        return S_OK;
    });
}

HRESULT CFxAcadDocument::SaveAs(BSTR FullFileName, VARIANT SaveAsType, VARIANT vSecurityParams) {
    return WithDocument([&]() -> HRESULT {
        const OdString name = ToOd(FullFileName);
        // Without a type the name chooses DXF or DWG, of version 2000 either way.
        int saveAsType = DrawingTypeOfName(name) == CFxFileData::kDxf ? ac2000_dxf : ac2000_dwg;
        if (!IsMissing(SaveAsType)) {
            CComVariant converted;
            const HRESULT hr = VariantChangeType(&converted, &SaveAsType, 0, VT_I4);
            if (FAILED(hr))
                return hr;
            saveAsType = converted.lVal;
        }
        CFxDatabase* database = m_document->GetFxDatabase();
        if (vSecurityParams.vt == VT_DISPATCH) {
            FxSecurityRecord record;
            const HRESULT hr = ReadSecurityRecord(vSecurityParams.pdispVal, record);
            if (FAILED(hr))
                return hr;
            CFxAcadSecurityParams::Write(database, record);
        } else if (!IsMissing(vSecurityParams)) {
            return E_INVALIDARG;
        }
        const CFxFileData target = SaveTarget(saveAsType, database->originalFileVersion(), name);
        Fire_BeginSave(name);
        bool saved = false;
        try {
            saved = database->Save(&target, true);
        } catch (...) {
            Fire_EndSave(name);
            throw;
        }
        // Taken before the end is told: a sink of EndSave may close the drawing.
        const HRESULT declined = saved ? S_OK : SaveDeclined(database);
        Fire_EndSave(name);
        if (!saved)
            return declined;
        if (m_document) // a sink of EndSave may have closed it
            NoteSaved(m_document);
        return S_OK;
    });
}

HRESULT CFxAcadDocument::Close(VARIANT SaveChanges, VARIANT FileName) {
    return WithDocument([&]() -> HRESULT {
        bool save = false;
        if (!IsMissing(SaveChanges)) {
            CComVariant converted;
            const HRESULT hr = VariantChangeType(&converted, &SaveChanges, 0, VT_BOOL);
            if (FAILED(hr))
                return hr;
            save = converted.boolVal == VARIANT_TRUE;
        }
        if (save && m_document->GetFxDatabase()->getDBMOD() != 0) {
            HRESULT hr = S_OK;
            if (!IsMissing(FileName)) {
                CComVariant name;
                hr = VariantChangeType(&name, &FileName, 0, VT_BSTR);
                if (FAILED(hr))
                    return hr;
                CComVariant loadedVersion(static_cast<LONG>(acUnknown));
                CComVariant noSecurity;
                hr = SaveAs(name.bstrVal, loadedVersion, noSecurity);
            } else {
                hr = Save();
            }
            if (FAILED(hr))
                return hr;
        }
        // The documents collection lets go of this object when the document goes.
        CComPtr<IUnknown> self(GetUnknown());
        const CFxDocumentPtr document(m_document);
        if (CFxSystemServices* services = GetFxSystemServices())
            if (CFxDocumentManager* manager = services->GetDocumentManager())
                manager->CloseDocument(document.get());
        SetDocument(nullptr);
        return S_OK;
    });
}

HRESULT CFxAcadDocument::SendCommand(BSTR Command) {
    // The text is typed at the command line: never into a prompt that another party's request
    // waits at.
    if (const HRESULT busy = FxAcadClaimCommandLine(); FAILED(busy))
        return busy;
    return WithDocument([&]() -> HRESULT {
        // The whole text is run, as a menu macro would be.
        const OdString text = ToOd(Command);
        const FxSentCommandScope sent;
        CFxExpressionParserData options;
        FxTakeInputRefusal();
        FxTakeOpenFailure();
        RunCommandVa(false, m_document, &options, OdResBuf::kDxfXdAsciiString, text.c_str(),
                     OdResBuf::kRtNone);
        // What the command line refused of the text (all of it when too long, an unknown
        // command), or a drawing it could not open, is the call's answer, in the words the command
        // line shows: the client must not take it as done.
        QString refusal = FxTakeInputRefusal();
        if (refusal.isEmpty())
            refusal = FxTakeOpenFailure();
        if (!refusal.isEmpty())
            return FxReportError(E_FAIL, refusal.toStdU16String());
        return S_OK;
    });
}

HRESULT CFxAcadDocument::GetVariable(BSTR Name, VARIANT* Value) {
    return WithDocument([&]() -> HRESULT {
        if (!Value)
            return E_INVALIDARG;
        CFxDatabase* database = m_document->GetFxDatabase();
        const OdString name = ToOd(Name);
        OdResBufPtr value = database->getSysVar(name);
        const OdSysVarInfo* entry = SysVarEntry(name);
        if (value.isNull() || !entry)
            return E_FAIL;
        if (entry->mapFn)
            entry->mapFn(database, value.get(), 0);
        return ValueToVariant(*value, *Value);
    });
}

HRESULT CFxAcadDocument::SetVariable(BSTR Name, VARIANT Value) {
    return WithDocument([&]() -> HRESULT {
        CFxDatabase* database = m_document->GetFxDatabase();
        const OdString name = ToOd(Name);
        const OdResBufPtr current = database->getSysVar(name);
        if (current.isNull())
            return E_FAIL;
        CComVariant given;
        if (FAILED(VariantCopyInd(&given, &Value)))
            return E_FAIL;
        const VARTYPE wanted = ConversionFor(current->restype());
        // A value that does not convert goes on as it is; the validator judges it.
        if (wanted != VT_EMPTY && given.vt != wanted)
            VariantChangeType(&given, &given, 0, wanted);
        OdResBufPtr value;
        const HRESULT hr = VariantToValue(given, value);
        if (FAILED(hr))
            return hr;
        Narrow(*value);
        const OdSysVarInfo* entry = SysVarEntry(name);
        if (!entry)
            return E_FAIL;
        if (!entry->setFn)
            return S_OK; // read-only: nothing is set
        if (const CFxSetVarValidator* validator = CFxSetVarValidator::GetValidator())
            if (!validator->IsValid(name, value.get(), database))
                return E_FAIL;
        if (entry->mapFn)
            entry->mapFn(database, value.get(), 1);
        database->setSysVar(name, value.get());
        return S_OK;
    });
}

HRESULT CFxAcadDocument::Wblock(BSTR FileName, IAcadSelectionSet* SelectionSet) {
    return WithDocument([&]() -> HRESULT {
        if (!SelectionSet)
            return E_INVALIDARG;
        OdDbObjectIdArray ids;
        const HRESULT hr = SelectedIds(SelectionSet, ids);
        if (FAILED(hr))
            return hr;
        CFxDatabase* database = m_document->GetFxDatabase();
        OdDbDatabasePtr written = database->wblock(ids, OdGePoint3d::kOrigin);
        // A drawing loaded from a version the writer does not write (an R12 DXF) is written in
        // the oldest version it writes, as saving does.
        const OdString target = ToOd(FileName);
        CFxFileData record;
        record.SetFilename(CFxString(target));
        record.SetType(DrawingTypeOfName(target));
        record.SetDwgVersion(database->originalFileVersion());
        return WriteDrawingCopy(written, record);
    });
}

HRESULT CFxAcadDocument::PurgeAll() {
    return WithDocument([&]() -> HRESULT {
        OdDbDatabase* db = m_document->GetFxDatabase();
        OdDbObjectIdArray ids;
        for (const OdDbObjectId& table :
             {db->getLayerTableId(), db->getLinetypeTableId(), db->getTextStyleTableId(),
              db->getDimStyleTableId(), db->getBlockTableId()}) {
            OdDbSymbolTablePtr records = OdDbSymbolTable::cast(table.openObject());
            for (OdDbSymbolTableIteratorPtr it = records ? records->newIterator()
                                                         : OdDbSymbolTableIteratorPtr();
                 it && !it->done(); it->step())
                ids.push_back(it->getRecordId());
        }
        // What purge leaves in the list is used by nothing in the drawing.
        db->purge(ids);
        for (const OdDbObjectId& id : ids)
            if (OdDbObjectPtr record = id.openObject(OdDb::kForWrite))
                record->erase();
        return S_OK;
    });
}

HRESULT CFxAcadDocument::LoadShapeFile(BSTR FullName) {
    return WithDocument([&]() -> HRESULT {
        const OdString name = ToOd(FullName);
        if (name.isEmpty())
            return FxReportError(E_INVALIDARG, u"no file name was given");
        CFxDatabase* database = m_document->GetFxDatabase();
        // The drawing's host services are the program's, which search the support folders.
        OdDbHostAppServices* host = database->appServices();
        const OdString found =
            host ? host->findFile(name, nullptr, OdDbBaseHostAppServices::kDefault) : OdString();
        const QString path = QString::fromUtf16(name.c_str(), name.getLength());
        if (found.isEmpty())
            return FxReportError(
                E_INVALIDARG,
                FxOpenFailureText(path, QStringLiteral("no such file, here or in the support folders"))
                    .toStdU16String());
        const QString reason = FxFileOpenReason(QString::fromUtf16(found.c_str(), found.getLength()));
        if (!reason.isEmpty())
            return FxReportError(E_FAIL, FxOpenFailureText(path, reason).toStdU16String());
        OdDbTextStyleTablePtr table =
            OdDbTextStyleTable::cast(database->getTextStyleTableId().openObject(OdDb::kForWrite));
        if (table.isNull())
            return E_FAIL;
        OdDbTextStyleTableRecordPtr record = OdDbTextStyleTableRecord::createObject();
        record->setIsShapeFile(true);
        record->setFileName(name);
        table->add(record);
        return S_OK;
    });
}

// Every failure names the file and the reason: a name that is missing or no readable file, a kind
// that is no drawing, and a drawing the reader could not read.
HRESULT CFxAcadDocument::Import(BSTR FileName, VARIANT InsertionPoint, double ScaleFactor, IDispatch**) {
    return WithDocument([&]() -> HRESULT {
        // The point is checked but not used: the import places the file at the origin.
        OdGePoint3d point;
        const HRESULT hr = VariantToPoint3d(InsertionPoint, point);
        if (FAILED(hr))
            return hr;
        if (!std::isfinite(ScaleFactor) || ScaleFactor <= 0.0)
            return FxReportError(E_INVALIDARG, u"a scale factor is a finite number above 0");
        const OdString name = ToOd(FileName);
        const QString path = QString::fromUtf16(name.c_str(), name.getLength());
        if (path.isEmpty())
            return FxReportError(E_INVALIDARG, u"no file name was given");
        // A file of another kind is refused as an argument, named with the system's reason where
        // it has one (a device, a missing file).
        const QString reason = FxFileOpenReason(path);
        const CFxImportInfo info(m_document, path, ScaleFactor);
        if (info.GetFormat() == CFxImportInfo::kUnknown)
            return FxReportError(
                E_INVALIDARG,
                FxOpenFailureText(path, reason.isEmpty()
                                            ? QStringLiteral("only DXF and DWG drawings are imported")
                                            : reason)
                    .toStdU16String());
        if (!reason.isEmpty())
            return FxReportError(E_FAIL, FxOpenFailureText(path, reason).toStdU16String());
        FxTakeOpenFailure();
        if (CFxImport::Import(info))
            return S_OK;
        // The reader's own words where it left some, else what is known.
        const QString failure = FxTakeOpenFailure();
        return FxReportError(
            E_FAIL,
            (failure.isEmpty() ? FxOpenFailureText(path, QStringLiteral("it could not be read")) : failure)
                .toStdU16String());
    });
}

HRESULT CFxAcadDocument::Export(BSTR FileName, BSTR Extension, IAcadSelectionSet*) {
    return WithDocument([&]() -> HRESULT {
        const OdString extension = ToOd(Extension);
        const int format =
            CFxExport::GetFormatByExtension(QString::fromUtf16(extension.c_str(), extension.getLength()));
        if (format < 0)
            return E_INVALIDARG;
        const OdString name = ToOd(FileName);
        if (name.isEmpty())
            return E_INVALIDARG;
        // The image is written as every whole file is; a refused target is named with the reason.
        int systemError = 0;
        const std::string target =
            QFile::encodeName(QString::fromUtf16(name.c_str(), name.getLength())).toStdString();
        const FxWholeFileError refusal = FxCheckWholeFileTarget(target, &systemError);
        if (refusal != FxWholeFileError::kNone)
            return FxReportError(
                E_FAIL, QString::fromLocal8Bit(FxWholeFileFailureText(target, refusal, systemError).c_str())
                            .toStdU16String());
        int dpiX = 96, dpiY = 96;
        CFxExport::GetScreen(dpiX, dpiY);
        // The image has the size of the document's drawing area.
        const QWidget* view = m_document->GetViewWidget();
        const QRectF pixels(0, 0, view ? view->width() : 0, view ? view->height() : 0);
        CFxDatabase* database = m_document->GetFxDatabase();
        const OdDbObjectId layoutId = database->currentLayoutId();
        OdDbLayoutPtr current = OdDbLayout::cast(layoutId.openObject());
        if (current.isNull())
            return E_FAIL;
        OdDbLayoutPtr copy = OdDbLayout::createObject();
        copy->copyFrom(current);
        CFxExportSettings settings(layoutId, *copy, QString::fromUtf16(name.c_str(), name.getLength()));
        settings.SetDPI(dpiX, dpiY);
        const QRectF millimetres =
            settings.ConvertUnits(pixels, CFxExportSettings::kPixels, CFxExportSettings::kMillimetres);
        settings.SetPaperRect_mm(millimetres);
        settings.SetPageRect_mm(millimetres);
        QString failure;
        if (CFxExport::Export(format, settings, &failure))
            return S_OK;
        if (failure.isEmpty())
            failure = QCoreApplication::translate("CFxAcadDocument", "Unable to write the image %1.")
                          .arg(QString::fromUtf16(name.c_str(), name.getLength()));
        return FxReportError(E_FAIL, failure.toStdU16String());
    });
}
