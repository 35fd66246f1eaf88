#include "CFxApplicationsImpl.h"

#include "CDaVIRIKernelImpl.h"

#include "CFxAPI.h"
#include "CFxAppInfoImpl.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentCommands.h"
#include "CFxDocumentManager.h"
#include "CFxExpressionParserData.h"
#include "CFxFileData.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxSettings.h"
#include "CFxString.h"
#include "CFxScriptEngineImpl.h"
#include "CFxSystemServices.h"
#include "CFxUserIO.h"
#include "FxCommandLineOwner.h"
#include "FxParameterParserScope.h"
#include "FxRunCommand.h"
#include "FxRunFailure.h"
#include "OdError.h"
#include "FxRegularFileQt.h"
#include "FxSettingsSourcesQt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <optional>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("CFxApplicationsImpl", text);
}

bool SameText(const CFxString& a, const CFxString& b) {
    return a.toQString().compare(b.toQString(), Qt::CaseInsensitive) == 0;
}

// Messages to the loaded extensions about a drawing going away.
constexpr int kDrawingToBeClosed = 6;
constexpr int kDrawingClosed = 7;

// The longest line of "startup.rx" that is read.
constexpr qint64 kMaxStartupLine = 4096;

CFxString DrawingVariable(CFxDatabase* drawing, const char* name) {
    try {
        const OdResBufPtr value = drawing->getSysVar(OdString(name));
        return value.isNull() ? CFxString() : CFxString(value->getString());
    } catch (const OdError&) {
        return CFxString();
    }
}

} // namespace

CFxApplicationsImpl::CFxApplicationsImpl() = default;
CFxApplicationsImpl::~CFxApplicationsImpl() = default;

bool CFxApplicationsImpl::Matches(const CFxAppInfo& record, int typeMask, int reasonMask) {
    return (record.GetType() & typeMask) && (record.GetReasons() & reasonMask);
}

void CFxApplicationsImpl::GetStartupApplications(std::vector<CFxAppInfo*>& records) {
    records.clear();
    for (const auto& record : m_records)
        if (record->GetReasons() & CFxAppInfo::kStartup)
            records.push_back(record.get());
}

void CFxApplicationsImpl::GetUntypedApplications(std::vector<CFxAppInfo*>& records) {
    records.clear();
    for (const auto& record : m_records)
        if (record->GetType() == CFxAppInfo::kUntyped)
            records.push_back(record.get());
}

namespace {

// A load or unload an automation client asks for runs outside any command: the application's own
// requests (at its start-up, say) need a parser for what the person types to reach them, or they
// would wait for ever. Inside a command the command's parser stays.
class ClientRequestParser {
public:
    explicit ClientRequestParser(CFxDocument* document) {
        if (!FxCommandLineOwner::CurrentParty().isEmpty())
            m_scope.emplace(document);
    }

private:
    std::optional<FxRequestParserScope> m_scope;
};

} // namespace

CFxAppInfo* CFxApplicationsImpl::LoadApplication(CFxDocument* document, const CFxString& file) {
    const ClientRequestParser typed(document);
    if (CFxAppInfo* known = FindApplication(file)) {
        known->Load(document);
        return known;
    }
    CFxAppInfo* record = AddApplication(file);
    record->Load(document);
    record->SetReasons(CFxAppInfo::kCommand);
    return record;
}

bool CFxApplicationsImpl::UnloadApplication(CFxDocument* document, const CFxString& file) {
    const ClientRequestParser typed(document);
    CFxAppInfo* record = FindApplication(file);
    return record && record->Unload(document);
}

CFxAppInfo* CFxApplicationsImpl::FindApplication(const CFxString& text) {
    for (const auto& record : m_records)
        if (SameText(record->GetFile(), text))
            return record.get();
    const CFxString withSuffix(text.toQString() + QStringLiteral(".TX"));
    for (const auto& record : m_records)
        if (record->GetType() == CFxAppInfo::kTx &&
            (SameText(record->GetName(), text) || SameText(record->GetName(), withSuffix)))
            return record.get();
    return nullptr;
}

CFxAppInfo* CFxApplicationsImpl::AddApplication(const CFxString& file) {
    m_records.push_back(std::make_unique<CFxAppInfoImpl>(file));
    return m_records.back().get();
}

void CFxApplicationsImpl::RemoveApplication(CFxAppInfo* record) {
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                   [record](const auto& own) { return own.get() == record; }),
                    m_records.end());
}

CFxAppInfo* CFxApplicationsImpl::GetAt(int index) const {
    return index >= 0 && index < GetCount() ? m_records[static_cast<size_t>(index)].get() : nullptr;
}

void CFxApplicationsImpl::RemoveApplications(int reasonMask) {
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                   [reasonMask](const auto& own) { return own->GetReasons() & reasonMask; }),
                    m_records.end());
}

CFxString CFxApplicationsImpl::GetFileDialogFilter() const {
    CFxHostAppServicesImpl* host = CFxHostAppServicesImpl::Current();
    const QString program = host ? CFxString(host->program()).toQString() : QString();
    const QString filter = Tr("All supported Formats (*.lsp;*.mnl;*.dll;*.tx)") +
                           QStringLiteral("&*.lsp;*.mnl;*.dll;*.tx&") + Tr("Lisp Files (*.lsp *.mnl)") +
                           QStringLiteral("&*.lsp;*.mnl&") + Tr("KVT Dll Files (*.dll)") +
                           QStringLiteral("&*.dll&") + Tr("%1 TX Files (*.tx)").arg(program) +
                           QStringLiteral("&*.tx&") + QStringLiteral("&");
    return CFxString(filter);
}

CFxString CFxApplicationsImpl::GetFileTypeName(const CFxString& file) const {
    const QString suffix = QFileInfo(file.toQString()).suffix().toLower();
    if (suffix == QLatin1String("lsp") || suffix == QLatin1String("mnl") || suffix == QLatin1String("vlx") ||
        suffix == QLatin1String("fas"))
        return CFxString(Tr("Lisp file"));
    if (suffix == QLatin1String("dll") || suffix == QLatin1String("so"))
        return CFxString(Tr("KVT Dll library"));
    if (suffix == QLatin1String("tx"))
        return CFxString(Tr("TX file"));
    return CFxString(QFileInfo(file.toQString()).suffix());
}

void CFxApplicationsImpl::LoadApplications(CFxDocument* document, int typeMask, int reasonMask) {
    if (!m_loadingEnabled)
        return;
    for (size_t i = 0; i < m_records.size(); ++i)
        if (Matches(*m_records[i], typeMask, reasonMask))
            m_records[i]->Load(document);
}

void CFxApplicationsImpl::UnloadApplications(CFxDocument* document, int typeMask, int reasonMask) {
    if (!m_loadingEnabled)
        return;
    for (size_t i = m_records.size(); i-- > 0;)
        if (i < m_records.size() && Matches(*m_records[i], typeMask, reasonMask))
            m_records[i]->Unload(document);
}

void CFxApplicationsImpl::LoadStartupApplications() {
    m_loadingEnabled = true;
    LoadApplications(nullptr, CFxAppInfo::kTx | CFxAppInfo::kUntyped, CFxAppInfo::kStartup);
}

void CFxApplicationsImpl::UnloadAllApplications() {
    UnloadApplications(ACTIVE_DOCUMENT(), kAllTypes, kAllReasons);
    m_loadingEnabled = false;
}

void CFxApplicationsImpl::OnDocumentInitialized(CFxDocument* document) {
    CFxDatabase* drawing = document ? document->GetFxDatabase() : nullptr;
    if (!drawing)
        return;
    if (CDaVIRIKernelImpl* kernel = document->GetLISPKernel())
        kernel->StartEngine();
    // Extension libraries registered for start-up load with each drawing, as its LISP files do.
    LoadApplications(document, CFxAppInfo::kLisp | CFxAppInfo::kDll, CFxAppInfo::kStartup);
    ReadStartupList(drawing);
    LoadApplications(document, CFxAppInfo::kTx, CFxAppInfo::kLoad);
    const CFxString perDrawing = DrawingVariable(drawing, "LSPALOAD");
    if (!perDrawing.isEmpty()) {
        if (CFxAPI* api = document->GetFxAPI()) {
            kvt_resbufW* result = nullptr;
            api->EvaluateLispW(CFxString(QStringLiteral("(load \"%1\")").arg(perDrawing.toQString())).c_str(),
                               &result);
            api->RelRbW(result);
        }
    }
    RunStartupScript();
    LoadMenuLispFiles(document);
}

void CFxApplicationsImpl::SetStartupScriptPending() {
    if (m_startupScriptPending)
        return;
    m_startupScriptPending = true;
    m_askingBeforeScript = CFxScriptedAnswers::SetAsking({FxAsker::kScript, &FxReportUnattendedAnswer});
}

void CFxApplicationsImpl::RunStartupScript() {
    const QString script = m_startupScript ? m_startupScript() : QString();
    // The script waits no longer: from here on its run answers the boxes while it runs.
    if (m_startupScriptPending && !script.isEmpty()) {
        m_startupScriptPending = false;
        CFxScriptedAnswers::SetAsking(std::move(m_askingBeforeScript));
    }
    CFxSystemServices* services = GetFxSystemServices();
    if (script.isEmpty() || !services)
        return;
    CFxExpressionParserData options;
    options.Set(CFxExpressionParserData::kSuppressSystemOutput, true);
    options.Set(CFxExpressionParserData::kSuppressCommandOutput, true);
    // A blank would end the name in a macro, so a name with blanks is quoted.
    const QString name = script.contains(QLatin1Char(' ')) ? QStringLiteral("\"%1\"").arg(script) : script;
    // The macro's silence also hides why the reader refused the script: that is said here.
    const CFxScriptEngineImpl::FirstRead read;
    FxMarkBatchRun();
    const FxBatchScope batch;
    // The command that starts the batch's script is the batch's own: a refusal of it (a script
    // that cannot be read) and a box it meets are the script's, as the script's commands are.
    const CFxAskingScope batchAsks({FxAsker::kScript, &FxReportUnattendedAnswer});
    services->RunMacro(CFxString(QStringLiteral("_LOADSCRIPT %1\n").arg(name)), &options);
    if (!read.Refusal().isEmpty() || batch.Stopped())
        EndBatch(read.Refusal());
    else if (m_startupScriptEnded && !services->IsQuitting())
        m_startupScriptEnded();
}

// A start-up script that was refused never runs, and one that stopped before its end does not go
// on; nobody else gives the batch its input. The reason of a refusal goes to the command line and
// standard error (a stop has said its own), the changes not saved go to the folder of automatic
// saves, and the program quits with a failing exit status. Boxes keep taking their defaults up to
// the end.
void CFxApplicationsImpl::EndBatch(const QString& refusal) {
    CFxScriptedAnswers::SetAsking({FxAsker::kScript, &FxReportUnattendedAnswer});
    if (!refusal.isEmpty())
        CFxUserIO::WriteNotice(CFxString(refusal));
    FxMarkRunFailed();
    CFxDocumentCommands::KeepUnsavedChanges();
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app,
            [] {
                CFxSystemServices* services = GetFxSystemServices();
                if (services && !services->IsQuitting())
                    services->RunMacro(CFxString(u"_QUIT\n"), nullptr);
            },
            Qt::QueuedConnection);
}

namespace {
// The start-up module list is a short list of names; a larger file is not one.
constexpr qint64 kMaxStartupListBytes = 1024 * 1024;

// Reads the start-up module list, noted among the sources of the person's settings; one that is
// there but cannot be read whole is named with why, and one that holds a NUL byte is named as
// damaged (its other lines still serve).
bool ReadStartupListFile(const QString& path, QByteArray& bytes) {
    if (path.isEmpty())
        return false;
    FxNoteSettingsSource(path, FxSettingsSourceKind::kFile, "startup");
    const FxFileReadStatus status = FxReadRegularFile(path, kMaxStartupListBytes, bytes);
    const QString named = QDir::toNativeSeparators(path);
    if (status == FxFileReadStatus::kTooLarge) {
        FxSayAboutSettings(QStringLiteral("Start-up module list %1 is larger than %2 bytes and is left out; "
                                          "its modules are not loaded.")
                               .arg(named)
                               .arg(kMaxStartupListBytes)
                               .toStdString());
        return false;
    }
    if (status != FxFileReadStatus::kRead) {
        const QString why = FxWhyUnreadable(path, FxSettingsSourceKind::kFile);
        if (!why.isEmpty())
            FxSayAboutSettings(QStringLiteral("Start-up module list %1 cannot be read (%2); its modules are "
                                              "not loaded.")
                                   .arg(named, why)
                                   .toStdString());
        return false;
    }
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        FxSayAboutSettings(
            QStringLiteral("Start-up module list %1 is damaged at line %2: it holds a NUL byte; "
                           "its other lines serve.")
                .arg(named)
                .arg(bytes.left(nul).count('\n') + 1)
                .toStdString());
    bytes.replace('\r', QByteArray());
    return true;
}
} // namespace

void CFxApplicationsImpl::ReadStartupList(CFxDatabase* drawing) {
    CFxSystemServices* services = GetFxSystemServices();
    if (!services)
        return;
    const bool report = drawing != nullptr;
    const QString listFile = services->FindFile(CFxString("startup.rx"), report, nullptr, 0).toQString();
    QByteArray bytes;
    if (!ReadStartupListFile(listFile, bytes))
        return;
    for (const QByteArray& read : bytes.split('\n')) {
        QString line = QString::fromLocal8Bit(read.left(kMaxStartupLine)).trimmed();
        if (line.isEmpty())
            continue;
        if (QFileInfo(line).suffix().compare(QLatin1String("tx"), Qt::CaseInsensitive) != 0)
            line += QStringLiteral(".tx");
        const QString found = services->FindFile(CFxString(line), report, nullptr, 0).toQString();
        if (found.isEmpty())
            continue;
        const CFxString fileName(QFileInfo(line).fileName());
        if (FindApplication(fileName))
            continue;
        CFxAppInfo* record = AddApplication(fileName);
        record->SetType(CFxAppInfo::kTx);
        record->SetReasons(CFxAppInfo::kLoad);
        record->SetFile(CFxString(found));
    }
}

void CFxApplicationsImpl::LoadMenuLispFiles(CFxDocument*) {
    // The user-interface model has no customization groups yet, so there is no companion to load.
}

void CFxApplicationsImpl::SaveToProfile(CFxSettings* settings, const CFxString& group) {
    if (!settings)
        return;
    settings->RemoveGroup(group);
    int n = 1;
    for (const auto& record : m_records) {
        if (record->GetReasons() == CFxAppInfo::kCommand)
            continue;
        record->WriteToSettings(settings, CFxString(group.toQString() + QStringLiteral("/Item%1").arg(n)));
        ++n;
    }
}

void CFxApplicationsImpl::LoadFromProfile(CFxSettings* settings, const CFxString& group) {
    if (!settings)
        return;
    RemoveApplications(kAllReasons & ~CFxAppInfo::kCommand);
    for (const CFxString& child : settings->GetChildGroups(group)) {
        const CFxString path(group.toQString() + QLatin1Char('/') + child.toQString());
        CFxAppInfo* record = AddApplication(CFxString(settings->GetOdString(path, CFxString("Name"))));
        record->ReadFromSettings(settings, path);
    }
    ReadStartupList(nullptr);
}

void CFxApplicationsImpl::ForEachDocument(const std::function<void(CFxDocument*)>& call) {
    if (!m_documents)
        return;
    for (int i = 0; i < m_documents->GetDocumentCount(); ++i)
        if (CFxDocument* document = m_documents->GetDocument(static_cast<std::uint16_t>(i)))
            call(document);
}

void CFxApplicationsImpl::CurrentProfileWillChange(const CFxString&) {
    ForEachDocument([this](CFxDocument* d) { UnloadApplications(d, kAllTypes, CFxAppInfo::kStartup); });
}

void CFxApplicationsImpl::CurrentProfileChanged(const CFxString&) {
    ForEachDocument([this](CFxDocument* d) { LoadApplications(d, kAllTypes, CFxAppInfo::kStartup); });
}

void CFxApplicationsImpl::CurrentProfileWillReset(const CFxString& name) {
    CurrentProfileWillChange(name);
}

void CFxApplicationsImpl::CurrentProfileReset(const CFxString& name) {
    CurrentProfileChanged(name);
}

void CFxApplicationsImpl::CurrentProfileWillBeSaved(const CFxString&, CFxSettings* settings) {
    SaveToProfile(settings, CFxString("/Applications"));
}

void CFxApplicationsImpl::CurrentProfileWillBeLoaded(const CFxString&, CFxSettings* settings) {
    LoadFromProfile(settings, CFxString("/Applications"));
}

void CFxApplicationsImpl::DocumentToBeDestroyed(CFxDocument* document) {
    if (!document)
        return;
    CFxDatabase* drawing = document->GetFxDatabase();
    CFxAPI* api = document->GetFxAPI();
    if (drawing && api)
        api->NotifyAppsStr(kDrawingToBeClosed, drawing->GetFileData()->GetFilename().c_str());
    UnloadApplications(document, CFxAppInfo::kLisp | CFxAppInfo::kDll, kAllReasons);
}

void CFxApplicationsImpl::DocumentDestroyed(CFxDocument* document, const CFxString& fileName) {
    if (CFxAPI* api = document ? document->GetFxAPI() : nullptr)
        api->NotifyAppsStr(kDrawingClosed, fileName.c_str());
}
