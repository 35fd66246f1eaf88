// Documents for extensions: new drawings from templates, opening, loading, saving and closing
// drawings, and the list of open documents. Most of them act on the active document, whichever
// document's API object is called; they work through the document manager, the host services and
// the drawing's own save.

#include "CFxAPIImpl.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxFileData.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxSystemServices.h"
#include "OdError.h"
#include "OdRxInit.h"
#include "OdRxSystemServices.h"
#include "kvt_resbufW.h"
#include "FxServiceParts.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

// Results of the calls below: kRtNorm for success, kRtError for a refusal or a failure.
const int kRtNorm = 5100;
const int kRtError = -5001;
// The types of the two resbufs that describe a document: its number, then its file name.
const int kRtShort = 5003;
const int kRtString = 5005;
const int kReadAccess = static_cast<int>(0x80000000u);
// The open mode of a drawing opened for reading only.
const int kOpenReadOnly = 2;
// The versions a drawing saved under a new name is written in.
const OdDb::DwgVersion kSaveAsDwgVersion = OdDb::vAC24;
const int kSaveAsZvkVersion = 14;

// The result is a bare pointer that holds no reference of its own, so the caller's OdDbDatabasePtr
// must stay in scope while the drawing is used. Null comes back for a null pointer and for a
// database of another class.
CFxDatabase* AsFxDatabase(const OdDbDatabasePtr& db) {
    return db.isNull() ? nullptr : static_cast<CFxDatabase*>(CFxDatabase::cast(db.get()).get());
}

// Null covers both no active document and an active document without a drawing, so callers need
// one test only.
CFxDatabase* ActiveDrawing() {
    CFxDocument* document = ACTIVE_DOCUMENT();
    return document ? document->GetFxDatabase() : nullptr;
}

// The full path of a file found among the drawing and support folders; empty when none is found.
// A miss is not reported: the caller answers for it.
CFxString FindQuietly(const CFxString& name) {
    CFxSystemServices* services = GetFxSystemServices();
    if (!services || name.isEmpty())
        return CFxString();
    // Reporting is off just for this search. The early return above comes before the switch, so it
    // cannot leave reporting off; afterwards the flag is on, whatever it was before.
    services->SetReportMissingFiles(false);
    const CFxString path = services->FindFile(name, false, nullptr, 0);
    services->SetReportMissingFiles(true);
    return path;
}

// The file type a name's last suffix chooses (any case), or -1 for any other suffix.
int FileTypeOfSuffix(const QString& fileName) {
    // Only the last suffix counts: "plan.dwg.ZVK" is a zvk file. Other suffixes are left to
    // DrawingTypeOfName, whose fallback of -1 becomes the answer for an unknown one.
    if (QFileInfo(fileName).suffix().compare(QLatin1String("zvk"), Qt::CaseInsensitive) == 0)
        return CFxFileData::kZvk;
    return CFxFileData::DrawingTypeOfName(fileName, -1);
}

void PrintTemplateMissing(const CFxString& templateName) {
    CFxSystemServices* services = GetFxSystemServices();
    if (!services)
        return;
    // The line break is added outside the translated text, so translations need not carry it.
    const QString text = QCoreApplication::translate("CFxAPIImpl", "Template \"%1\" cannot be loaded.")
                             .arg(templateName.toQString());
    services->Print(CFxString(QLatin1Char('\n') + text), ACTIVE_DOCUMENT());
}

} // namespace

int CFxAPIImpl::NewFromTemplateA(const char* name, const char* templateName) {
    // The converted strings are temporaries that live until the end of this statement, so both
    // pointers stay valid for the whole wide call.
    return NewFromTemplateW(AnsiArgToString(name).c_str(), AnsiArgToString(templateName).c_str());
}

int CFxAPIImpl::NewFromTemplateW(const char16_t* name, const char16_t* templateName) {
    ClearError();
    CFxDocumentManager* manager = FxDocumentManager();
    if (!manager)
        return kRtError;
    // A null template counts as an empty one: the document is then made without a template, and no
    // search is done.
    const CFxString wanted(templateName ? templateName : u"");
    CFxDocument* document = nullptr;
    if (wanted.isEmpty()) {
        document = manager->NewDocument(CFxString(), 1, OdString(), CFxString());
    } else {
        const CFxString found = FindQuietly(wanted);
        // A template that was asked for but not found ends the call before any document is
        // created.
        if (found.isEmpty()) {
            PrintTemplateMissing(wanted);
            return kRtError;
        }
        document = manager->NewDocument(found, 0, OdString(), CFxString());
        // The full path that was found is kept as QXTEMPLATE, not the name the caller passed.
        if (CFxHostAppServicesImpl* host = FxHostAppServices())
            host->setQXTEMPLATE(found.toOdString());
    }
    CFxDatabase* drawing = document ? document->GetFxDatabase() : nullptr;
    if (!drawing)
        return kRtError;
    const CFxString fileName(name ? name : u"");
    // The name is only recorded; nothing is written to disk. Type -1 is none of the types
    // SaveDrawing writes in place, so a later save goes through SaveAsW, which chooses the type
    // from the suffix. Without a name the new document's file data is left alone.
    if (!fileName.isEmpty()) {
        drawing->GetFileData()->SetFilename(fileName);
        drawing->GetFileData()->SetType(-1);
    }
    return kRtNorm;
}

int CFxAPIImpl::NewDrawingA(const char* name, const char* templateName) {
    return NewDrawingW(AnsiArgToString(name).c_str(), AnsiArgToString(templateName).c_str());
}

// Gives the active document a new drawing instead of opening another document, as NewFromTemplateW
// does. The steps that can fail come before AttachDatabase, so a refusal leaves the document with
// its present drawing.
int CFxAPIImpl::NewDrawingW(const char16_t* name, const char16_t* templateName) {
    ClearError();
    CFxDocument* document = ACTIVE_DOCUMENT();
    CFxDatabase* active = document ? document->GetFxDatabase() : nullptr;
    CFxHostAppServicesImpl* host = FxHostAppServices();
    if (!active || !host)
        return kRtError;
    const CFxString found = FindQuietly(CFxString(templateName ? templateName : u""));
    OdDbDatabasePtr db;
    try {
        // Here a missing template is no error: a default drawing is created with the measurement
        // system of the active one. With a template, the measurement comes from the file read.
        if (found.isEmpty())
            db = host->createDatabase(true, static_cast<OdDb::MeasurementValue>(active->getMEASUREMENT()));
        else
            db = host->readFile(found.toOdString(), false, false, static_cast<Oda::FileShareMode>(64),
                                OdString());
    } catch (const OdError&) {
        return kRtError;
    }
    CFxDatabase* drawing = AsFxDatabase(db);
    if (!drawing)
        return kRtError;
    // The plot style mode is carried over from the drawing being replaced, so it must be read
    // before AttachDatabase puts the new one in its place.
    drawing->setPSTYLEMODE(active->getPSTYLEMODE());
    const CFxString fileName(name ? name : u"");
    CFxFileData* file = drawing->GetFileData();
    file->SetFilename(fileName.isEmpty() ? CFxFileData::GetAutoName() : fileName);
    file->SetType(-1);
    document->AttachDatabase(drawing);
    return kRtNorm;
}

int CFxAPIImpl::OpenDocumentA(const char* file, int readOnly) {
    return OpenDocumentW(AnsiArgToString(file).c_str(), readOnly);
}

int CFxAPIImpl::OpenDocumentW(const char16_t* file, int readOnly) {
    ClearError();
    CFxDocumentManager* manager = FxDocumentManager();
    const CFxString found = FindQuietly(CFxString(file ? file : u""));
    if (!manager || found.isEmpty())
        return kRtError;
    OdRxSystemServices* system = odSystemServices();
    if (!system || !system->accessFile(found.toOdString(), kReadAccess))
        return kRtError;
    // Only a readOnly of exactly 1 asks for the read-only mode; any other value, such as 2, opens
    // with mode 0. The answer kRtNorm tells that the file was found and readable and that the open
    // was requested.
    manager->OpenDocument(found, nullptr, readOnly == 1 ? kOpenReadOnly : 0, OdString());
    return kRtNorm;
}

int CFxAPIImpl::LoadDrawingA(const char* file, int readOnly) {
    return LoadDrawingW(AnsiArgToString(file).c_str(), readOnly);
}

// Puts the file into the active document in place of its drawing, where OpenDocumentW asks the
// manager to open a document.
int CFxAPIImpl::LoadDrawingW(const char16_t* file, int readOnly) {
    ClearError();
    CFxDocument* document = ACTIVE_DOCUMENT();
    if (!document)
        return kRtError;
    const CFxString found = FindQuietly(CFxString(file ? file : u""));
    if (found.isEmpty())
        return kRtError;
    const OdDbDatabasePtr db = CFxDatabase::LoadFile(found, nullptr, CFxString());
    CFxDatabase* drawing = AsFxDatabase(db);
    if (!drawing)
        return kRtError;
    // Marked before the attach, so the drawing is already read-only when it becomes the active
    // one; SaveDrawing and SaveAsW then refuse it.
    if (readOnly == 1) {
        drawing->GetFileData()->SetReadOnly(true);
        drawing->GetFileData()->Lock(false);
    }
    document->AttachDatabase(drawing);
    return kRtNorm;
}

int CFxAPIImpl::SaveDrawing() {
    ClearError();
    CFxDatabase* drawing = ActiveDrawing();
    // This API object must have a database too, although the drawing saved is the active
    // document's.
    if (!GetDatabaseIfAny() || !drawing || drawing->GetFileData()->IsReadOnly())
        return kRtError;
    const CFxFileData& file = *drawing->GetFileData();
    const int type = file.GetType();
    // Only an already saved dwg or dxf is written in place. A new file, a zvk or a drawing of type
    // -1 goes to SaveAsW under its recorded name.
    if (file.IsNewFile() ||
        (type != CFxFileData::kDwg && type != CFxFileData::kDxf && type != CFxFileData::kBinaryDxf))
        return SaveAsW(file.GetFilename().c_str());
    // Null saves to the drawing's own record; the save keeps the backup when ISAVEBAK asks for one.
    CFxHostAppServicesImpl* host = FxHostAppServices();
    if (!drawing->Save(nullptr, !(host && host->getISAVEBAK())))
        return kRtError;
    // Cleared only after a successful save, so a failed one leaves the drawing marked as modified.
    drawing->setDBMOD(0);
    return kRtNorm;
}

int CFxAPIImpl::SaveAsA(const char* file) {
    return SaveAsW(AnsiArgToString(file).c_str());
}

int CFxAPIImpl::SaveAsW(const char16_t* file) {
    ClearError();
    CFxDatabase* drawing = ActiveDrawing();
    const CFxString given(file ? file : u"");
    // A read-only drawing is refused even under a new name.
    if (!drawing || drawing->GetFileData()->IsReadOnly() || given.isEmpty())
        return kRtError;
    // The changes below go to a copy, so the drawing's own file data is not altered while the
    // target is prepared.
    CFxFileData target(*drawing->GetFileData());
    // The name is taken as given (a relative one from the current folder), not looked for among
    // the support folders: a support file of the same name is never written over.
    QString name = QFileInfo(given.toQString()).absoluteFilePath();
    // With the current folder /work, "plan" becomes "/work/plan" and then "/work/plan.dwg";
    // "plan.txt" becomes "/work/plan.txt.dwg"; "plan.DXF" keeps its name.
    int type = FileTypeOfSuffix(name);
    if (type < 0) {
        // A name of another kind gets ".dwg" and is written as a drawing file, so that what the
        // name says and what the file holds agree.
        name += QStringLiteral(".dwg");
        type = CFxFileData::kDwg;
    }
    target.SetFilename(CFxString(name));
    target.SetType(type);
    target.SetReadOnly(false);
    target.SetDwgVersion(kSaveAsDwgVersion);
    target.SetZvkVersion(static_cast<CFxFileData::ZvkVersion>(kSaveAsZvkVersion));
    if (!drawing->Save(&target, true))
        return kRtError;
    drawing->setDBMOD(0);
    return kRtNorm;
}

int CFxAPIImpl::CloseDrawing(int saveFirst) {
    ClearError();
    CFxDocumentManager* manager = FxDocumentManager();
    CFxDocument* document = ACTIVE_DOCUMENT();
    if (!manager || !document)
        return kRtError;
    // Any value other than 1 closes without saving here. When the save fails, its result is
    // returned and the document stays open.
    if (saveFirst == 1) {
        const int saved = SaveDrawing();
        if (saved != kRtNorm)
            return saved;
    }
    manager->CloseDocument(document);
    return kRtNorm;
}

int CFxAPIImpl::GetDocumentListA(kvt_resbufA** list) {
    if (!list) {
        ClearError();
        return kRtError;
    }
    kvt_resbufW* wide = nullptr;
    GetDocumentListW(&wide);
    *list = wide ? ConvertToA(wide) : nullptr;
    // The wide chain belongs to this method and is released once converted; the caller receives
    // the converted chain.
    FreeResbufChainW(wide);
    return kRtNorm;
}

// Builds one flat chain of number and name pairs: two listed documents give four resbufs. The
// output is written only on success, and the caller then owns the chain; it is null when no
// document qualifies.
int CFxAPIImpl::GetDocumentListW(kvt_resbufW** list) {
    ClearError();
    CFxDocumentManager* manager = FxDocumentManager();
    if (!list || !manager)
        return kRtError;
    kvt_resbufW* head = nullptr;
    kvt_resbufW* tail = nullptr;
    const int count = manager->GetDocumentCount();
    for (int index = 0; index < count; ++index) {
        CFxDocument* document = manager->GetDocument(static_cast<std::uint16_t>(index));
        // A missing document is treated like one with a negative number: both are skipped, not
        // reported as errors.
        const int number = document ? static_cast<std::int16_t>(document->GetFxNumber()) : -1;
        if (number < 0)
            continue;
        CFxDatabase* drawing = document->GetFxDatabase();
        if (!drawing) {
            // Entries gathered so far are not handed out on failure, so they must be freed here.
            FreeResbufChainW(head);
            return kRtError;
        }
        const CFxString& fileName = drawing->GetFileData()->GetFilename();
        if (fileName.isEmpty())
            continue;
        kvt_resbufW* entry = BuildListW(kRtShort, number, kRtString, fileName.c_str(), 0);
        if (!entry) {
            FreeResbufChainW(head);
            return kRtError;
        }
        (tail ? tail->next : head) = entry;
        // Each entry is itself a chain of two resbufs, so the tail has to move to its last one;
        // linking at its first would drop the file name.
        for (tail = entry; tail->next; tail = tail->next)
            ;
    }
    *list = head;
    return kRtNorm;
}

int CFxAPIImpl::GetCurrentDrawingA(kvt_resbufA** entry) {
    ClearError();
    CFxDocument* document = ACTIVE_DOCUMENT();
    CFxDatabase* drawing = document ? document->GetFxDatabase() : nullptr;
    if (!entry || !drawing)
        return kRtError;
    // Held in a local so that the pointer given to BuildListA stays valid during the call.
    const std::string fileName = drawing->GetFileData()->GetFilename().ansi_str();
    *entry = BuildListA(kRtShort, static_cast<int>(document->GetFxNumber()), kRtString, fileName.c_str(), 0);
    return kRtNorm;
}

// The same pair as in GetDocumentListW, for the active document alone; an empty file name is not
// skipped here.
int CFxAPIImpl::GetCurrentDrawingW(kvt_resbufW** entry) {
    ClearError();
    CFxDocument* document = ACTIVE_DOCUMENT();
    CFxDatabase* drawing = document ? document->GetFxDatabase() : nullptr;
    if (!entry || !drawing)
        return kRtError;
    *entry = BuildListW(kRtShort, static_cast<int>(document->GetFxNumber()), kRtString,
                        drawing->GetFileData()->GetFilename().c_str(), 0);
    return kRtNorm;
}

// Returns the document once it is active, or null when nothing was activated. It does not clear
// the error state; that is left to the caller.
CFxDocument* CFxAPIImpl::ActivateNumberedDocument(int number) {
    CFxDocumentManager* manager = FxDocumentManager();
    // Checked before the narrowing below: 65537 would otherwise wrap to 1 and activate another
    // document.
    if (!manager || number < -32768 || number > 32767)
        return nullptr;
    CFxDocument* document = manager->GetDocumentByNumber(static_cast<std::int16_t>(number));
    if (!document || !document->GetFxDatabase())
        return nullptr;
    // A document that is already active is not activated again.
    if (manager->GetActiveDocument() != document)
        manager->SetActiveDocument(document);
    return document;
}

int CFxAPIImpl::ActivateDocumentByNumber(int number, int, int, int, int, int, int, int, int, int, int, int,
                                         int, int) {
    ClearError();
    ActivateNumberedDocument(number);
    // Callers take this operation's answer as a failure whatever it did.
    return kRtError;
}
