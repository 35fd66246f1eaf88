#include "CFxDrawingReader.h"

#include "CFxAuditInfoOnlyToFile.h"
#include "CFxDatabase.h"
#include "CFxFileBuf.h"
#include "CFxIO.h"
#include "CFxIncrementalTimerHelper.h"
#include "CFxLayoutControl.h"
#include "CFxAbstractViewPE.h"
#include "CFxReadEnvironment.h"
#include "OdWorkAnswer.h"
#include "FxOpenFailure.h"
#include "FxSaveFile.h"
#include "FxWholeFile.h"
#include "OdAlloc.h"
#include "OdDbAttribute.h"
#include "OdDbFileExtras.h"
#include "OdDbFileAccess.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDictionary.h"
#include "OdDbHostAppServices.h"
#include "OdDbLayout.h"
#include "OdDbObjectIterator.h"
#include "OdDbSymbolTable.h"
#include "OdDbTableStyle.h"
#include "OdDbText.h"
#include "OdDbViewport.h"
#include "OdDbViewportTableRecord.h"
#include "OdFontServices.h"
#include "OdRxObjectImpl.h"
#include "OdStreamBuf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <malloc.h>
#include <map>
#include <memory>

namespace {

const char kTimerName[] = "CFxHostAppServicesImpl: readFile";
// DEBUGMODE bit: the SDK reads in part and the database keeps its input.
const int kPartialLoadBit = 4;
// The ZVK version the reader starts from; the library replaces it with the file's.
const int kStartZvkVersion = 14;
// Drawings of versions before this one take PSTYLEMODE from PSTYLEPOLICY after a recovery.
const int kPlotStyleVersion = 22;

// Message-box flags and answers.
const int kIconError = 0x10, kIconWarning = 0x30, kYesNo = 0x04, kAnswerYes = 6;

CFxString Tr(const char* text) {
    return CFxString(QCoreApplication::translate("CFxDatabase", text));
}

CFxString Tr(const char* text, const OdString& arg) {
    return CFxString(QCoreApplication::translate("CFxDatabase", text).arg(CFxString(arg).toQString()));
}

// The reader of each extension, compared without regard to case.
struct ReaderRow {
    const char* suffix;
    int fileType;
};

const ReaderRow kReaders[] = {
    {".DWG", CFxFileData::kDwg}, {".DWT", CFxFileData::kDwg}, {".DXF", CFxFileData::kDxf},
    {".DWF", CFxFileData::kDwf}, {".SHP", CFxFileData::kShp}, {".ZVK", CFxFileData::kZvk},
    {".QCD", CFxFileData::kZvk},
};

OdString UpperSuffix(const OdString& fileName) {
    const QString suffix = QFileInfo(CFxString(fileName).toQString()).suffix().toUpper();
    return CFxString(suffix.isEmpty() ? suffix : QLatin1Char('.') + suffix).toOdString();
}

// Pauses the read timer on every way out of the read.
struct FxReadTimerScope {
    FxReadTimerScope() { CFxIncrementalTimerStartHelper(CFxString(kTimerName), true); }
    ~FxReadTimerScope() { CFxIncrementalTimerPauseHelper(CFxString(kTimerName), true); }
};

void AdjustEntity(OdDbEntity* entity) {
    if (OdDbText* text = OdDbText::cast(entity).get()) {
        text->adjustAlignment();
        return;
    }
    OdDbBlockReference* reference = OdDbBlockReference::cast(entity).get();
    if (!reference)
        return;
    for (OdDbObjectIteratorPtr it = reference->attributeIterator(); !it->done(); it->step())
        if (OdDbAttributePtr attribute = OdDbAttribute::cast(it->entity(OdDb::kForWrite)))
            attribute->adjustAlignment();
}

// Whether the record still holds the view every new drawing starts with: a file without a view
// table (common from simple writers) leaves the one the reader made.
bool IsStartingView(const OdDbViewportTableRecord& record) {
    const OdDbViewportTableRecordPtr fresh = OdDbViewportTableRecord::createObject();
    return record.centerPoint().isEqualTo(fresh->centerPoint()) && record.height() == fresh->height() &&
           record.width() == fresh->width() && record.target().isEqualTo(fresh->target()) &&
           record.viewDirection().isEqualTo(fresh->viewDirection()) &&
           record.viewTwist() == fresh->viewTwist();
}

// Zooms the view or viewport to the drawing, through the program's view extension when it is
// registered and else through a local one of the given class.
template <class Extension> void ZoomToDrawing(OdDbObject* view) {
    if (OdSmartPtr<CFxAbstractViewPE> registered = CFxAbstractViewPE::cast(view)) {
        registered->zoomExtents(view, nullptr, 1.02);
        return;
    }
    OdStaticRxObject<Extension> extension;
    extension.zoomExtents(view, nullptr, 1.02);
}

} // namespace

CFxDrawingReader::CFxDrawingReader(OdDbHostAppServices& services)
    : m_services(services), m_env(*CFxReadEnvironment::Get()) {}

int CFxDrawingReader::FileTypeOf(const OdString& upperSuffix) {
    for (const ReaderRow& row : kReaders)
        if (upperSuffix.iCompare(OdString(row.suffix)) == 0)
            return row.fileType;
    return -1;
}

OdDbDatabasePtr CFxDrawingReader::ReadFile(OdStreamBuf* stream, bool allowCPConversion) {
    FxReadTimerScope timer;
    m_started = std::chrono::steady_clock::now();
    const OdString fileName = stream->fileName();
    const OdString suffix = UpperSuffix(fileName);
    const bool partialLoad = (m_env.DebugMode() & kPartialLoadBit) != 0;
    CFxFileData data;
    data.SetFilename(CFxString(fileName));
    m_fileName = CFxString(fileName).toQString();
    if (FileTypeOf(suffix) < 0) {
        ShowFailure(fileName, Tr("it is no drawing file of a kind the program reads"), kIconWarning);
        return OdDbDatabasePtr();
    }

    OdDbDatabasePtr db;
    bool needsRecovery = false;
    // Why the read gave no drawing, for the one box that says so.
    CFxString reason = Tr("the file could not be read");
    try {
        db = RunReader(suffix, stream, allowCPConversion, partialLoad, data);
        if (db)
            FinishRead(db, stream, data, partialLoad, false);
    } catch (const OdError& error) {
        db.release();
        if (error.code() == eUserBreak) {
            // Escape during the read: what was read is gone, its memory given back to the
            // system, and the line says so; no box.
            odrxTrimFree();
            malloc_trim(0);
            m_env.StopProgressMeter();
            m_env.PrintLine(Tr("Opening %1 was cancelled.", fileName));
            return db;
        }
        needsRecovery = ReportReadError(error, reason);
    } catch (...) {
        db.release();
        m_env.PrintLine(Tr("Unable to open file. Please attempt File -> Recover..."));
        throw;
    }
    m_env.StopProgressMeter();

    // A read that failed in no classified way is offered for recovery, with what the read found;
    // it is said to have failed only once the open gives up, not while it still asks.
    if (needsRecovery && !m_env.TryRecovery()) {
        m_env.PrintLine(CFxString(FxOpenFailureText(m_fileName, reason.toQString())));
        needsRecovery = false;
    } else if (needsRecovery) {
        m_env.PrintLine(CFxString(FxRecoveryNeededText(m_fileName, reason.toQString())));
        const int answer = m_env.MessageBox(Tr("Drawing file requires recovery.\nDo you want to proceed?"),
                                            Tr("Open Drawing"), kIconWarning | kYesNo);
        if (answer == kAnswerYes)
            db = RecoverAfterFailure(stream, data, partialLoad);
        else
            needsRecovery = false;
        if (db)
            TellRecovered(fileName, reason, db);
    }
    if (!db)
        ShowFailure(fileName, needsRecovery ? Tr("the drawing file is not valid") : reason, kIconError);
    m_env.StopProgressMeter();
    return db;
}

namespace {

// How many of each kind the recovered drawing holds: its entities (in every block) and the layers
// and blocks of its own (the spaces aside).
struct KeptCounts {
    int entities = 0;
    int layers = 0;
    int blocks = 0;
};

KeptCounts CountKept(OdDbDatabase* db) {
    KeptCounts kept;
    OdDbSymbolTablePtr layers = OdDbSymbolTable::cast(db->getLayerTableId().openObject());
    for (OdDbSymbolTableIteratorPtr it = layers ? layers->newIterator() : OdDbSymbolTableIteratorPtr();
         it && !it->done(); it->step())
        ++kept.layers;
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->getBlockTableId().openObject());
    for (OdDbSymbolTableIteratorPtr it = blocks ? blocks->newIterator() : OdDbSymbolTableIteratorPtr();
         it && !it->done(); it->step()) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecordId().openObject());
        if (!block)
            continue;
        if (!block->isLayout())
            ++kept.blocks;
        kept.entities += static_cast<int>(block->entityIds().size());
    }
    return kept;
}

} // namespace

// An open that needed a recovery says so, naming the file, why it was damaged and what was kept,
// to whoever asked for the open (the document manager shows it on the drawing's command line): a
// drawing that opened with less than the file held must not pass for the file itself, to be saved
// over it unawares.
void CFxDrawingReader::TellRecovered(const OdString& fileName, const CFxString& reason, OdDbDatabase* db) {
    const KeptCounts kept = CountKept(db);
    // The reason goes on inside the sentence.
    QString why = reason.toQString().trimmed();
    while (why.endsWith(QLatin1Char('.')))
        why.chop(1);
    if (why.size() > 1 && why[0].isUpper() && !why[1].isUpper())
        why[0] = why[0].toLower();
    const QString text =
        QCoreApplication::translate("CFxDrawingReader",
                                    "%1 is damaged (%2) and was opened by recovering it; what could be read "
                                    "was kept: %3 entities, %4 layers and %5 blocks.")
            .arg(QDir::toNativeSeparators(CFxString(fileName).toQString()), why)
            .arg(kept.entities)
            .arg(kept.layers)
            .arg(kept.blocks);
    FxNoteOpenRecovery(text);
}

// The last word names the file and why it was not opened; the caller of the open keeps it.
void CFxDrawingReader::ShowFailure(const OdString& fileName, const CFxString& reason, int icon) {
    const QString text = FxOpenFailureText(CFxString(fileName).toQString(), reason.toQString());
    FxNoteOpenFailure(text);
    m_env.MessageBox(CFxString(text), Tr("Open Drawing"), icon);
}

OdDbDatabasePtr CFxDrawingReader::RunReader(const OdString& suffix, OdStreamBuf* stream,
                                            bool allowCPConversion, bool partialLoad, CFxFileData& data) {
    const int type = FileTypeOf(suffix);
    data.SetType(type);
    const CFxString fileName(stream->fileName());
    CFxIO* io = nullptr;
    switch (type) {
    case CFxFileData::kDwg:
    case CFxFileData::kDxf: {
        // The SDK's own read; the password of an encrypted drawing comes from the services.
        OdDbDatabasePtr db = m_services.OdDbHostAppServices::readFile(stream, allowCPConversion, partialLoad);
        // Fonts are chosen (and substitutes announced) while the drawing opens, not while it draws.
        OdFontServices::instance().resolveStyleFonts(db.get());
        if (db && type == CFxFileData::kDxf)
            AdjustTextAlignments(db);
        return db;
    }
    case CFxFileData::kDwf:
        io = m_env.FormatLibraries();
        return io ? io->ReadDwfFile(fileName) : OdDbDatabasePtr();
    case CFxFileData::kShp:
        io = m_env.FormatLibraries();
        return io ? io->ReadShpFile(fileName) : OdDbDatabasePtr();
    case CFxFileData::kZvk: {
        io = m_env.FormatLibraries();
        CFxFileData::ZvkVersion version = static_cast<CFxFileData::ZvkVersion>(kStartZvkVersion);
        OdDbDatabasePtr db = io ? io->ReadZvkFile(fileName, version) : OdDbDatabasePtr();
        data.SetZvkVersion(version);
        return db;
    }
    default:
        return OdDbDatabasePtr();
    }
}

void CFxDrawingReader::FinishRead(OdDbDatabase* db, OdStreamBuf* stream, CFxFileData& data, bool partialLoad,
                                  bool afterRecovery) {
    if (!afterRecovery) {
        if (!HasUniqueLayoutNames(db))
            throw OdError(eDuplicateLayoutName, OdString("Two layouts have the same name"));
        if (db->getCTABLESTYLE().isNull())
            EnsureCurrentTableStyle(db);
        // The zoom to the drawing measures every entity, and one of a million pieces takes a
        // while: the window answers there too, and Escape ends the open as it ends the read.
        // As the read's meter does, a quick open lets no events through.
        OdWorkAnswerScope answer([this] {
            if (std::chrono::steady_clock::now() - m_started >= kQuiet && m_env.UserBreak())
                throw OdError(eUserBreak);
        });
        FixActiveViewports(db);
    }
    NoteChangedValues(db);
    NoteShapeless(db);
    data.SetDwgVersion(db->originalFileVersion());
    data.SetReadOnly(!m_env.CanWrite(data.GetFilename()));
    // Read from a file of its own: saving goes back there without asking for a name.
    data.SetNewFile(false);
    if (!partialLoad)
        db->closeInput();
    CFxDatabasePtr fxDb = CFxDatabase::cast(db);
    if (!fxDb)
        return;
    CFxFileData* record = fxDb->GetFileData();
    *record = data;
    // A kernel stream that shares its file with every other writer and reserves nothing of it
    // reads a file others may change, so the drawing does not hold it.
    const CFxFileBuf* shared = afterRecovery ? nullptr : dynamic_cast<const CFxFileBuf*>(stream);
    const bool holdsNothing =
        shared && (shared->getShareMode() & Oda::kShareDenyNo) != 0 && shared->Reservation() < 0;
    if (!data.IsReadOnly() && !holdsNothing && !record->Lock(true)) {
        // A lock file that is no regular file is left as it is: the drawing opens unheld, and
        // saving it under its name is refused until that file is gone.
        const std::string odd =
            FxOddLockFile(QFile::encodeName(CFxFileData::ResolvedName(data.GetFilename())).toStdString());
        if (!odd.empty())
            m_env.PrintLineOfDrawing(CFxString(
                QCoreApplication::translate("CFxDrawingReader",
                                            "%1 is not a regular file: other sessions are not told that "
                                            "%2 is open, and it cannot be saved under its name.")
                    .arg(QFile::decodeName(odd.c_str()), QFileInfo(m_fileName).fileName())));
    }
}

void CFxDrawingReader::NoteChangedValues(OdDbDatabase* db) {
    if (const OdDbFileExtras* extras = OdDbFileAccess::extras(db, false))
        NoteCounted(extras->changedValues, extras->changedExamples,
                    QT_TRANSLATE_NOOP("CFxDrawingReader",
                                      "%1: a value larger than its group holds was read as the largest it "
                                      "holds, and is saved so (%2)."),
                    QT_TRANSLATE_NOOP("CFxDrawingReader",
                                      "%1: %2 values larger than their groups hold were read as the largest "
                                      "they hold, and are saved so (%3)."));
}

void CFxDrawingReader::NoteShapeless(OdDbDatabase* db) {
    if (const OdDbFileExtras* extras = OdDbFileAccess::extras(db, false))
        NoteCounted(extras->shapeless, extras->shapelessExamples,
                    QT_TRANSLATE_NOOP("CFxDrawingReader",
                                      "%1: an entity is not drawn, as its values make no shape (%2); it "
                                      "is kept and saved as it is."),
                    QT_TRANSLATE_NOOP("CFxDrawingReader",
                                      "%1: %2 entities are not drawn, as their values make no shape (%3); "
                                      "they are kept and saved as they are."));
}

void CFxDrawingReader::NoteCounted(size_t count, const std::vector<OdString>& examples, const char* one,
                                   const char* many) {
    if (count == 0)
        return;
    QStringList shown;
    for (const OdString& example : examples)
        shown << CFxString(example).toQString();
    const QString name = QFileInfo(m_fileName).fileName();
    const QString listed = shown.join(QStringLiteral("; "));
    const QString text = count == 1 ? QCoreApplication::translate("CFxDrawingReader", one).arg(name, listed)
                                    : QCoreApplication::translate("CFxDrawingReader", many)
                                          .arg(name)
                                          .arg(static_cast<qulonglong>(count))
                                          .arg(listed);
    m_env.PrintLineOfDrawing(CFxString(text));
}

bool CFxDrawingReader::ReportReadError(const OdError& error, CFxString& reason) {
    switch (error.code()) {
    case eUnsupportedFileVersion:
        reason = Tr("this version of drawing file is not supported");
        return false;
    case eNoPassword:
    case eInvalidPassword:
        reason = Tr("the drawing file is password protected");
        return false;
    case eNotValidDrawingFile:
        // The one line of the failure names the file with this reason (ShowFailure).
        reason = CFxString(error.description());
        return false;
    case eFileAccessErr: // the file changed under the read: nothing to recover from
        reason = CFxString(error.description());
        return false;
    default:
        // Said with the offer to recover it (see ReadFile).
        reason = CFxString(error.description());
        return true;
    }
}

OdDbDatabasePtr CFxDrawingReader::RecoverAfterFailure(OdStreamBuf* stream, CFxFileData& data,
                                                      bool partialLoad) {
    stream->rewind();
    CFxAuditInfoOnlyToFile audit;
    std::unique_ptr<FxSaveFile> log;
    if (m_env.AuditCtl() != 0) {
        const QFileInfo drawing(data.GetFilename().toQString());
        // Beside the drawing, maybe in a shared folder: never written through a link.
        log = std::make_unique<FxSaveFile>(drawing.absolutePath() + QDir::separator() +
                                               drawing.completeBaseName() + QStringLiteral(".adt"),
                                           FxSaveTarget::kNoLinks);
        if (log->open(QIODevice::WriteOnly | QIODevice::Text))
            audit.SetLogDevice(log.get());
    }
    OdDbDatabasePtr db;
    try {
        db = m_services.OdDbHostAppServices::recoverFile(stream, &audit, OdString());
    } catch (const OdError&) {
        // A file beyond repair ends like a recovery that gave nothing.
        db.release();
    }
    m_env.PrintEmptyLine();
    audit.SetLogDevice(nullptr);
    if (log && log->isOpen())
        log->commit();
    log.reset();
    if (db)
        FinishRead(db, stream, data, partialLoad, true);
    return db;
}

OdDbDatabasePtr CFxDrawingReader::RecoverFile(OdStreamBuf* stream, OdDbAuditInfo* audit,
                                              const OdString& password) {
    CFxFileData data;
    data.SetFilename(CFxString(stream->fileName()));
    const QString suffix = QFileInfo(data.GetFilename().toQString()).suffix().toLower();
    OdDbDatabasePtr db;
    try {
        CFxIO* io = nullptr;
        if (suffix == QLatin1String("dwg") || suffix == QLatin1String("dxf") ||
            suffix == QLatin1String("dwt")) {
            data.SetType(suffix == QLatin1String("dxf") ? CFxFileData::kDxf : CFxFileData::kDwg);
            db = m_services.OdDbHostAppServices::recoverFile(stream, audit, password);
        } else if (suffix == QLatin1String("zvk") || suffix == QLatin1String("qcd")) {
            data.SetType(CFxFileData::kZvk);
            CFxFileData::ZvkVersion version = static_cast<CFxFileData::ZvkVersion>(kStartZvkVersion);
            if ((io = m_env.FormatLibraries()))
                db = io->ReadZvkFile(data.GetFilename(), version);
            data.SetZvkVersion(version);
        } else if (suffix == QLatin1String("shp")) {
            // Recovered shapes are kept as a drawing file of their own.
            data.SetType(CFxFileData::kDwg);
            if ((io = m_env.FormatLibraries()))
                db = io->ReadShpFile(data.GetFilename());
        }
        if (!db)
            return db;
        db->closeInput();
        data.SetDwgVersion(db->originalFileVersion());
        data.SetNewFile(false);
        if (CFxDatabasePtr fxDb = CFxDatabase::cast(db))
            *fxDb->GetFileData() = data;
        if (data.GetDwgVersion() < kPlotStyleVersion)
            odDbSetPSTYLEMODE(db, m_env.PstylePolicy() != 0);
        FixActiveViewports(db);
    } catch (const OdError&) {
        db.release();
        m_env.MessageBox(Tr("Unable to recover drawing file"), Tr("Recover Drawing"), 0);
    }
    return db;
}

bool CFxDrawingReader::EarlierVersionObjectsText(const OdError& error, OdString& text) {
    if (error.code() != eEarlierVersionObjects || !error.context())
        return false;
    if (error.context()->moduleName().iCompare(OdString("AecBase")) != 0 || error.context()->kind() != 1)
        return false;
    text = Tr("This drawing contains earlier version objects of one of the following kinds of "
              "product:\n\nArchitecture:\nBuilding services:\nLand development:\nCivil engineering:\n"
              "Mapping:\n\nSaving this drawing will upgrade any AEC objects to the current version which is "
              "incompatible with earlier versions. If you plan to edit this drawing, please keep it in mind.")
               .toOdString();
    return true;
}

void CFxDrawingReader::EnsureCurrentTableStyle(OdDbDatabase* db) {
    if (!db->getCTABLESTYLE().isNull())
        return;
    db->disableUndoRecording(true);
    const OdString standard("Standard");
    OdDbDictionaryPtr styles = OdDbDictionary::cast(db->getTableStyleDictionaryId(true).openObject());
    OdDbObjectId id = styles ? styles->getAt(standard) : OdDbObjectId();
    if (id.isNull()) {
        OdDbTableStylePtr style = OdDbTableStyle::createObject();
        style->setDatabaseDefaults(db);
        id = style->postTableStyleToDb(db, standard);
    }
    db->setCTABLESTYLE(id);
    db->disableUndoRecording(false);
}

bool CFxDrawingReader::HasUniqueLayoutNames(OdDbDatabase* db) {
    OdDbDictionaryPtr layouts = OdDbDictionary::cast(db->getLayoutDictionaryId(true).openObject());
    if (!layouts)
        return true;
    std::map<OdString, OdDbObjectId> byName;
    bool duplicate = false;
    for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
        OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject());
        if (!layout)
            continue;
        const OdString name = layout->getLayoutName();
        if (byName.count(name))
            duplicate = true;
        byName[name] = it->objectId();
    }
    return !duplicate;
}

void CFxDrawingReader::FixActiveViewports(OdDbDatabase* db) {
    if (db->getActiveLayoutBTRId() == db->getModelSpaceId()) {
        OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db->getViewportTableId().openObject());
        if (!table)
            return;
        OdDbObjectId active;
        int count = 0;
        for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
            OdDbSymbolTableRecordPtr record = it->getRecord();
            if (record->getName().iCompare(OdString("*ACTIVE")) == 0) {
                active = it->getRecordId();
                ++count;
            }
        }
        if (count != 1)
            return;
        OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::cast(active.openObject());
        if (IsStartingView(*record)) {
            record->upgradeOpen();
            ZoomToDrawing<CFxAbstractViewportTableRecordPE>(record.get());
        }
        const OdGePoint2d low(0.0, 0.0), high(1.0, 1.0);
        if (record->lowerLeftCorner().isEqualTo(low) && record->upperRightCorner().isEqualTo(high))
            return;
        record->upgradeOpen();
        record->setLowerLeftCorner(low);
        record->setUpperRightCorner(high);
        record->setRenderMode(0);
        return;
    }
    // A sheet is active: a viewport of it that has no view yet is zoomed to the drawing.
    OdDbLayoutPtr layout = OdDbLayout::cast(db->currentLayoutId().openObject());
    CFxDatabasePtr fxDb = CFxDatabase::cast(db);
    if (!layout || !fxDb)
        return;
    const OdDbObjectId id =
        CFxLayoutControl::FixEmptyLayout(CFxString(layout->getLayoutName()), fxDb, false, nullptr);
    if (id.isNull())
        return;
    OdDbViewportPtr viewport = OdDbViewport::cast(id.openObject(OdDb::kForWrite));
    if (viewport)
        ZoomToDrawing<CFxAbstractViewportPE>(viewport.get());
}

void CFxDrawingReader::AdjustTextAlignments(OdDbDatabase* db) {
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->getBlockTableId().openObject());
    if (!blocks)
        return;
    for (OdDbSymbolTableIteratorPtr it = blocks->newIterator(true, true); !it->done(); it->step()) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecord());
        if (!block || block->isAnonymous())
            continue;
        for (OdDbObjectIteratorPtr entities = block->newIterator(true, true); !entities->done();
             entities->step())
            if (OdDbEntityPtr entity = entities->entity(OdDb::kForWrite))
                AdjustEntity(entity);
    }
}
