/*
 * Answers the crash code's questions about the running program by forwarding each to the service
 * that knows. Callers reach these methods through Get, which hands out the installed environment
 * or the built-in default. Methods that need the full system services look them up on every call
 * and return an empty or neutral result when there are none, so they work before start-up and
 * after shutdown. The two profile folders fall back to the private folder instead.
 * FreeDrawingMemory alone follows a strict order of steps on a drawing.
 */
#include "CFxCrashEnvironment.h"

#include "CFxAlloc.h"
#include "CFxApplication.h"
#include "CFxCrashRecovery.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManagerImpl.h"
#include "CFxDriverBlacklist.h"
#include "CFxGLContext.h"
#include "CFxGsModel.h"
#include "CFxSystemServicesImpl.h"
#include "CFxHistoryCommandStore.h"
#include "CFxUnitsFormatter.h"
#include "FxPrivateRuntimeDir.h"
#include "FxSaveHistory.h"
#include "FxSysVarByName.h"
#include "OdDbDictionary.h"
#include "OdDbRasterImageDef.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

CFxCrashEnvironment g_defaultEnvironment;
// Null means that nothing is installed and Get falls back to g_defaultEnvironment.
CFxCrashEnvironment* g_environment = nullptr;

// Null both when there are no services and when they are of another class, so each caller tests
// the result before using it.
CFxSystemServicesImpl* Services() {
    return dynamic_cast<CFxSystemServicesImpl*>(GetFxSystemServices());
}

// absolutePath drops a trailing separator, so "/tmp/logs" and "/tmp/logs/" both come out as
// "/tmp/logs/", ready for a file name to be appended.
QString FolderWithSeparator(const QString& folder) {
    return QDir::toNativeSeparators(QDir(folder).absolutePath() + QLatin1Char('/'));
}

// A profile folder that exists, or the private folder.
QString ProfileFolderOr(CFxString (CFxProfileFolders::*folder)()) {
    // The member pointer picks which folder getter is called on the current profile, so the log
    // and temporary folders share one fallback rule.
    CFxSystemServicesImpl* services = Services();
    const QString profile =
        services ? (services->GetRememberedFolders().GetProfileFolders().*folder)().toQString() : QString();
    // isDir also refuses a path that names a plain file, which could not hold the crash files.
    if (!profile.isEmpty() && QFileInfo(profile).isDir())
        return FolderWithSeparator(profile);
    return FolderWithSeparator(CFxCrashEnvironment::PrivateFolder());
}

} // namespace

// A document still opening has no drawing yet.
std::vector<FxCrashDocument> CFxCrashEnvironment::Documents() {
    std::vector<FxCrashDocument> documents;
    CFxSystemServicesImpl* services = Services();
    if (!services)
        return documents;
    CFxDocumentManagerImpl& manager = services->GetDocumentManagerImpl();
    CFxDocument* active = manager.GetActiveDocument();
    for (int i = 0; i < manager.GetDocumentCount(); ++i) {
        // Each index yields an entry, even when the manager returns null for it, so the result
        // keeps the manager's count and order.
        CFxDocument* document = manager.GetDocument(static_cast<std::uint16_t>(i));
        FxCrashDocument entry;
        entry.database = document ? document->GetFxDatabase() : nullptr;
        // The null test matters when no document is active: without it an empty slot would equal
        // the null active pointer and count as active.
        entry.active = document && document == active;
        documents.push_back(entry);
    }
    return documents;
}

QDate CFxCrashEnvironment::Today() {
    return QDate::currentDate();
}

// Order matters to the recovery save: the first path receives the copies of drawings whose own
// name has no existing folder.
std::vector<QString> CFxCrashEnvironment::DrawingsPaths() {
    std::vector<QString> paths;
    if (CFxSystemServicesImpl* services = Services())
        for (const CFxString& path : services->GetRememberedFolders().GetProfileFolders().GetDrawingsPaths())
            paths.push_back(path.toQString());
    return paths;
}

QString CFxCrashEnvironment::ProgramName() {
    return QCoreApplication::applicationName();
}

int CFxCrashEnvironment::MessageBox(const QString& text, const QString& caption, int flags) {
    CFxSystemServices* services = GetFxSystemServices();
    // The 0 differs from the Yes answer (6) that CFxCrashRecovery::Run waits for, so without
    // services no drawing is saved on an unasked question.
    return services ? services->MessageBox(CFxString(text), CFxString(caption), flags) : 0;
}

QString CFxCrashEnvironment::LogFolder() {
    return ProfileFolderOr(&CFxProfileFolders::GetLogFilePath);
}

QString CFxCrashEnvironment::TempFolder() {
    return ProfileFolderOr(&CFxProfileFolders::GetTempFilePath);
}

// The shared temporary folder would let other users read the files, or plant a file or link
// under one of their fixed names; this folder belongs to the user alone.
QString CFxCrashEnvironment::PrivateFolder() {
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/crash reports");
    FxMakePrivatePath(folder);
    return folder;
}

// The active document's command history as its command window shows it; an empty file without
// a document.
void CFxCrashEnvironment::SaveHistory(const QString& fileName) {
    // The global SaveHistory needs its "::" because this member of the same name hides it.
    CFxSystemServicesImpl* services = Services();
    ::SaveHistory(services ? services->GetDocumentManagerImpl().GetActiveDocument() : nullptr,
                  CFxString(fileName));
}

// The drawing supplies only the formatter; the records are the same whichever drawing is passed.
// Texts are appended to what the vector already holds, and a false result, also given for a null
// drawing, leaves it untouched.
bool CFxCrashEnvironment::HistoryTexts(CFxDatabase* db, std::vector<QString>& texts) {
    const CFxUnitsFormatter* formatter = db ? db->GetUnitsFormatter() : nullptr;
    if (!formatter)
        return false;
    for (const CFxHistoryCommand* record : GetHistoryCommandStore()->GetRoots()) {
        CFxString text;
        record->AppendText(text, *formatter);
        texts.push_back(text.toQString());
    }
    return true;
}

long long CFxCrashEnvironment::HostVariable(const char* name) {
    return FxSysVarInteger(OdString(name), 0);
}

bool CFxCrashEnvironment::RasterPreview() {
    return FxSysVarInteger(OdString("RASTERPREVIEW"), 1) != 0;
}

// Writes only 1 or 0, while RasterPreview reads any nonzero value as on: reading a 2 and setting
// it back stores 1. The temporary buffer lives until the call returns.
void CFxCrashEnvironment::SetRasterPreview(bool on) {
    FxSetSysVarByName(OdString("RASTERPREVIEW"),
                      OdResBuf::newRb(OdResBuf::kRtInt16, static_cast<OdInt16>(on ? 1 : 0)).get());
}

bool CFxCrashEnvironment::IsLowMemory() {
    return IsFxLowMemory();
}

void CFxCrashEnvironment::DeleteTextureCache() {
    CFxGLContext::DeleteTextureCache();
}

// Drops what can be rebuilt: the loaded image data, the undo history and the cached graphics.
// The drawing's content does not change. The images go first, since opening their definitions
// for writing records undo data.
void CFxCrashEnvironment::FreeDrawingMemory(CFxDatabase* db) {
    OdDbObjectPtr dictionaryObject = OdDbRasterImageDef::imageDictionary(db).openObject(OdDb::kForRead);
    // The cast gives null when no dictionary was opened, and the images are then skipped while the
    // undo history and graphics are still freed.
    if (OdDbDictionary* dictionary = dynamic_cast<OdDbDictionary*>(dictionaryObject.get())) {
        for (OdDbDictionaryIteratorPtr it = dictionary->newIterator(OdRx::kDictSorted); !it->done();
             it->next()) {
            // The pointer is scoped to the loop body, so each definition is let go before the next
            // one is opened.
            OdDbObjectPtr object = it->objectId().openObject(OdDb::kForWrite);
            if (OdDbRasterImageDef* definition = dynamic_cast<OdDbRasterImageDef*>(object.get()))
                definition->unload(false);
        }
    }
    db->clearUndo();
    if (CFxGsModel* model = db->GetGsModel())
        model->ReleaseCachedGraphics(db);
}

void CFxCrashEnvironment::ShrinkPools() {
    fxShrinkAllPools();
}

// Without services, Run works directly on this environment. The base Documents is then empty, so
// Run uses up its single pass and returns without a message; an override that supplies documents
// still gets its questions and saves.
void CFxCrashEnvironment::CrashRecoverySave() {
    if (CFxSystemServicesImpl* services = Services())
        services->CrashRecoverySave();
    else
        CFxCrashRecovery::Run(*this);
}

bool CFxCrashEnvironment::WaitForGLInfoFile(int timeoutMs, bool force) {
    return CFxDriverBlacklist::WaitForGLInfoFileReady(timeoutMs, force);
}

CFxCrashEnvironment* CFxCrashEnvironment::Get() {
    return g_environment ? g_environment : &g_defaultEnvironment;
}

// Only the pointer is kept: call Install with null before destroying the installed environment, or
// Get would return a dangling pointer.
void CFxCrashEnvironment::Install(CFxCrashEnvironment* environment) {
    g_environment = environment;
}
