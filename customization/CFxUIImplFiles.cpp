// The file side of the UI manager: the customization files read at start-up and written at exit,
// the start-up menu, the workspace files and the search of the menu folders.
#include "CFxUIImpl.h"

#include "CFxMessageBox.h"
#include "CFxMnpImporter.h"
#include "CFxMnuImporter.h"
#include "CFxProfileImpl.h"
#include "CFxProfileManager.h"
#include "CFxSettings.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"
#include "CFxUIGroupImpl.h"
#include "CFxUIWorkspaceImpl.h"
#include "FxRegularFileQt.h"
#include "FxSettingsSourcesQt.h"
#include "CFxUtils.h"
#include "CRaDuvuzarer.h"
#include "FxCustomizationReport.h"
#include "FxIconFolderScope.h"
#include "FxLanguageFolderName.h"
#include "FxModelHelpers.h"
#include "FxModelRevision.h"
#include "FxPrivateRuntimeDir.h"
#include "FxSupportLocations.h"
#include "FxTestProbes.h"
#include "FxXmlReader.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace {

// "probe customization" of the test aid: the loaded groups, files and workspaces.
const bool g_customizationProbe =
    (FxRegisterTestProbe(QStringLiteral("customization"),
                         [](CFxMainWindowImpl&) { return FxCustomizationReport(); }),
     true);

const char* const kClassicDefault = "Classic Default";

// Where the digests of the customization files last written are kept.
QString WrittenFilesRecord() {
    const QString folder = CFxUIImpl::UserCustomizationFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("written_files.txt");
}

CFxSystemFiles* SystemFiles() {
    CFxProfile* profile = FxCurrentProfile();
    return profile ? profile->GetSystemFiles() : nullptr;
}

// Keeps the profile's settings store open while the files are read or written, so that the
// profile's file is read and written once for all the items that keep entries there.
class FxOpenSettingsScope {
public:
    explicit FxOpenSettingsScope(CFxSettings* settings) : m_settings(settings) {
        if (m_settings)
            m_settings->Open();
    }
    ~FxOpenSettingsScope() {
        if (m_settings)
            m_settings->Close();
    }
    FxOpenSettingsScope(const FxOpenSettingsScope&) = delete;
    FxOpenSettingsScope& operator=(const FxOpenSettingsScope&) = delete;

private:
    CFxSettings* m_settings;
};

// A group read by stream, with the collections still to be read once the partial files are loaded.
struct StreamedGroup {
    std::unique_ptr<CFxUIGroupImpl> group;
    QDomDocument rest;
};

struct CustomizationFileContent {
    QStringList partialFiles;
    std::vector<StreamedGroup> groups;
};

// Reads a customization file in one pass, without a document of the whole file: the partial files
// its list names (of a main file only) and the first step of each group. A file that cannot be
// opened or is not well-formed gives false with the "Xml error" text, and nothing of it is kept.
bool StreamCustomizationFile(const CFxString& path, bool main, CustomizationFileContent& content,
                             QString& error) {
    QFile file(path.toQString());
    QString message;
    if (!FxOpenCustomizationFile(file, message)) {
        error = FxXmlErrorText(message, 0, 0);
        return false;
    }
    // Read from the file as the reader goes: the whole file and its decoded text held at once
    // touched three times its size in fresh memory, which costs more than the reads.
    FxXmlReader reader(&file);
    bool listRead = false;
    // Elements the readers below do not take are counted here, so that a file nested past the
    // cap is refused with its place wherever the nesting lies.
    int depth = 0;
    while (!reader.atEnd()) {
        const FxXmlReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement)
            --depth;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("group")) {
            content.groups.emplace_back();
            StreamedGroup& read = content.groups.back();
            read.group = std::make_unique<CFxUIGroupImpl>(FxAttributeText(reader.attributes(), "name"), path);
            read.group->SetMain(main);
            read.group->ReadGroupStart(reader, read.rest);
        } else if (main && !listRead && reader.name() == QLatin1String("partial_file_list")) {
            listRead = true;
            while (reader.readNextStartElement()) {
                if (reader.name() == QLatin1String("partial_file"))
                    content.partialFiles << reader.attributes().value(QLatin1String("file_name")).toString();
                reader.skipCurrentElement();
            }
        } else if (++depth > kFxMaxXmlDepth) {
            reader.raiseError(FxXmlTooDeepMessage());
        }
    }
    if (!reader.hasError())
        return true;
    // The text is read again (its opener checked its size) only to name a character the reader's
    // message leaves out.
    const QByteArray text = file.seek(0) ? file.readAll() : QByteArray();
    error = FxXmlErrorText(
        FxReadableXmlMessage(reader.errorString(), text, reader.lineNumber(), reader.columnNumber()),
        reader.lineNumber(), reader.columnNumber());
    content.groups.clear();
    return false;
}

} // namespace

CFxString CFxUIImpl::XmlFormOf(const CFxString& path) {
    const QFileInfo info(path.toQString());
    return CFxString(
        QDir::toNativeSeparators(info.path() + QDir::separator() + info.baseName() + QStringLiteral(".xml")));
}

CFxString CFxUIImpl::StartupMenuFileName(const QString& programFolder, const QString& languageFolder) {
    const QString folder =
        programFolder + QDir::separator() + QStringLiteral("../Default Files/StartupMenu/");
    const QString localized = QDir::cleanPath(folder + languageFolder + QStringLiteral("menu.xml"));
    if (FxIsFile(localized))
        return CFxString(localized);
    return CFxString(QDir::cleanPath(folder + QStringLiteral("english/menu.xml")));
}

bool CFxUIImpl::ResolveSupportFile(const CFxString& name, CFxString& path) const {
    path = CFxString();
    const QString plain = name.toQString();
    if (FxIsFile(plain)) {
        path = name;
        return true;
    }
    CFxSystemFiles* files = SystemFiles();
    if (plain.isEmpty() || !files)
        return false;
    const std::vector<CFxString> folders = files->GetMenusPaths();
    const QString sep = QDir::separator();
    const QString passes[] = {LanguageFolderName(), QString(), sep + QStringLiteral("english") + sep};
    for (const QString& language : passes) {
        for (const CFxString& folder : folders) {
            const QString candidate = QDir::cleanPath(folder.toQString() + language + plain);
            if (FxIsFile(candidate)) {
                path = CFxString(candidate);
                return true;
            }
        }
    }
    return false;
}

CFxString CFxUIImpl::MainCustomizationFileName() {
    CFxSystemFiles* files = SystemFiles();
    const CFxString named = files ? files->GetMenuFile() : CFxString();
    if (named.isEmpty()) {
        ResolveSupportFile(CFxString(CRaDuvuzarer().getMainUIFileName()), m_mainFileName);
        if (files)
            files->SetMenuFile(m_mainFileName);
    } else if (!ResolveSupportFile(named, m_mainFileName)) {
        // The user's choice is kept even when its file is gone: the load says so.
        m_mainFileName = named;
    }
    return m_mainFileName;
}

bool CFxUIImpl::ReadXmlFile(const QString& path, QDomDocument& document) {
    QString error;
    if (FxParseCustomizationXml(path, document, error))
        return true;
    ReportXmlError(path, error);
    return false;
}

void CFxUIImpl::ReportXmlError(const QString& path, const QString& error) {
    if (m_collectMainProblem && m_loadDepth == 1)
        m_mainProblem = error;
    else
        FxShowXmlError(error, path);
}

bool CFxUIImpl::LoadCustomizationFile(const CFxString& path, bool main) {
    if (!FxIsFile(path.toQString()))
        return false;
    const FxIconFolderScope iconFolders;
    CustomizationFileContent content;
    QString error;
    m_writtenFiles.NoteRead(path.toQString());
    if (!StreamCustomizationFile(path, main, content, error)) {
        ReportXmlError(path.toQString(), error);
        return false;
    }
    if (main)
        m_readPartialFiles = content.partialFiles;
    for (const QString& partial : content.partialFiles)
        LoadListedPartialFile(path, partial);
    bool result = true;
    for (StreamedGroup& read : content.groups) {
        if (FindGroup(read.group->GetName())) {
            CFxMessageBox::warning(FxBox::PartialCustomizationClash, QApplication::activeWindow(),
                                   QCoreApplication::applicationName(),
                                   QCoreApplication::translate("main",
                                                               "Partial customization file cannot be "
                                                               "the same as the main customization file."),
                                   QMessageBox::Ok, QMessageBox::Ok);
            result = false;
            continue;
        }
        if (!read.group->ReadGroupRest(read.rest))
            continue;
        if (AddGroup(read.group.get()))
            read.group.release();
        else
            result = false;
    }
    return result;
}

// A partial file that cannot be found or read at this start (gone for a while, a permission
// taken away, damaged) stays in the list: dropped, its menus would never come back once the file
// is there again. The person is told that it was left out.
void CFxUIImpl::LoadListedPartialFile(const CFxString& mainFile, const QString& partial) {
    CFxString resolved;
    const bool found = ResolveSupportFile(CFxString(partial), resolved);
    FxNoteSettingsSource(found ? resolved.toQString() : partial, FxSettingsSourceKind::kFile, "partial");
    CFxUIGroup* group = nullptr;
    if (LoadFile(CFxString(partial), group))
        return;
    const CFxString xml = found ? XmlFormOf(resolved) : CFxString();
    for (const auto& entry : m_groups) {
        const CFxString file = entry.second->GetFileName();
        if (found && !entry.second->IsMain() && (file == xml || file == resolved))
            return; // read before in this load (the file is listed twice, or lists itself)
    }
    AddPartialFile(CFxString(partial));
    // A file named by its full path that is there as something else (a folder, a FIFO, a link
    // loop) is named for what it is.
    struct stat st {};
    const bool present =
        found || (QDir::isAbsolutePath(partial) && ::lstat(QFile::encodeName(partial).constData(), &st) == 0);
    QString why = !present
                      ? QCoreApplication::translate("CFxUIImpl", "it cannot be found")
                      : FxWhyUnreadable(found ? resolved.toQString() : partial, FxSettingsSourceKind::kFile);
    // A file that opens was refused for what it holds: its own reader's words say what.
    QDomDocument document;
    if (why.isEmpty() && FxLowerSuffix(resolved) == QLatin1String("xml") &&
        !FxParseCustomizationXml(resolved.toQString(), document, why))
        why = why.trimmed();
    FxShowCustomizationNotice(
        QCoreApplication::translate("CFxUIImpl",
                                    "The partial customization file %1 listed in %2 was left out (%3); it "
                                    "stays listed, and its menus come back once it can be read.")
            .arg(QDir::toNativeSeparators(found ? resolved.toQString() : partial),
                 QDir::toNativeSeparators(mainFile.toQString()),
                 why.isEmpty() ? QCoreApplication::translate("CFxUIImpl", "its groups could not be taken")
                               : why));
}

bool CFxUIImpl::MayWriteOver(const QString& target, const QString& source) {
    const QFileInfo info(target);
    if (FxSamePath(target, source) || (!info.exists() && !info.isSymLink()))
        return true;
    return FxSamePath(m_writtenFiles.SourceOf(target), source);
}

QString CFxUIImpl::WriteGroupDocument(const QDomDocument& document, const GroupFile& file, QString& problem) {
    // Beside the group's file first; a folder that takes no file (read-only, shared) sends it to
    // the user's own customization folder. In each folder the converted name is taken unless a
    // file that the program did not write from this source holds it (the user's own, or the
    // converted form of a source of the same name elsewhere): then a name of this source's own.
    const QFileInfo plain(XmlFormOf(CFxString(file.file)).toQString());
    QStringList folders{plain.path()};
    const QString own = UserCustomizationFolder();
    if (!own.isEmpty() && !FxSamePath(own, plain.path()))
        folders << own;
    const QString ownName = FxConvertedFileName(plain.completeBaseName(), file.source);
    QStringList reasons;
    for (const QString& folder : folders) {
        QString target = QDir::toNativeSeparators(QDir(folder).filePath(plain.fileName()));
        QString heldBy;
        if (!MayWriteOver(target, file.source)) {
            heldBy = target;
            target = QDir::toNativeSeparators(QDir(folder).filePath(ownName));
            if (!MayWriteOver(target, file.source)) {
                reasons << QStringLiteral("%1, %2 (%3)")
                               .arg(heldBy, target,
                                    QCoreApplication::translate("CFxUIImpl", "other files hold these names"));
                continue;
            }
        }
        QString error;
        bool unchanged = false;
        QByteArray text;
        // A file found to hold the text already has just been compared byte for byte.
        if (!FxWriteCustomizationXml(document, target, true, &error, &unchanged, &text)) {
            reasons << QStringLiteral("%1 (%2)").arg(target, error);
        } else if (!unchanged && !FxHoldsCustomizationGroups(target, int(file.groups.size()))) {
            reasons << QStringLiteral("%1 (%2)").arg(
                target, QCoreApplication::translate("CFxUIImpl", "it does not read back"));
        } else {
            m_writtenFiles.NoteWritten(target, text, file.source);
            if (!heldBy.isEmpty())
                FxShowCustomizationNotice(
                    QCoreApplication::translate("CFxUIImpl",
                                                "The customization read from %1 was written to %2: %3 "
                                                "holds another file, which was left as it is.")
                        .arg(file.source, target, heldBy));
            return target;
        }
    }
    problem = reasons.join(QStringLiteral("; "));
    return QString();
}

std::vector<CFxUIImpl::GroupFile> CFxUIImpl::GroupFiles() const {
    // Groups read from one file (the menu groups of a CUI file) go into one file, so that none of
    // them overwrites another; groups read from different files never share one.
    std::vector<GroupFile> files;
    for (const auto& entry : m_groups) {
        CFxUIGroup* group = entry.second;
        auto* impl = dynamic_cast<CFxUIGroupImpl*>(group);
        // A group made in memory only has no file to go to; the program's own file loaded in place
        // of an unreadable one is never written.
        if (!impl || group->GetFileName().isEmpty() || group->GetFileName() == m_sessionOnlyFile)
            continue;
        const QString source = impl->GetSourceFile().toQString();
        auto found = std::find_if(files.begin(), files.end(),
                                  [&source](const GroupFile& written) { return written.source == source; });
        if (found == files.end())
            found = files.insert(files.end(), GroupFile{group->GetFileName().toQString(), source, {}, false});
        found->groups.push_back(impl);
        found->main = found->main || group->IsMain();
    }
    return files;
}

bool CFxUIImpl::IsChosenMainFile(const GroupFile& file) const {
    return file.main && !m_chosenMainFile.isEmpty() && FxSamePath(m_chosenMainFile.toQString(), file.source);
}

bool CFxUIImpl::FilesHoldModel(const std::vector<GroupFile>& files) {
    if (m_filesRevision != FxModelRevision())
        return false;
    m_writtenFiles.SetRecordFile(WrittenFilesRecord());
    // Each file must be the one its groups were read from, written where it is, and the main
    // file must list the partial files as it did (one left out of this session is listed no more).
    std::map<QString, QString> written;
    for (const GroupFile& file : files) {
        if (file.source != file.file || XmlFormOf(CFxString(file.file)).toQString() != file.file)
            return false;
        written[file.source] = file.file;
    }
    const bool listed =
        std::none_of(files.begin(), files.end(), [](const GroupFile& file) { return file.main; }) ||
        PartialFileNames(written) == m_readPartialFiles;
    return listed && std::all_of(files.begin(), files.end(), [this](const GroupFile& file) {
               return m_writtenFiles.HoldsLastWritten(file.file);
           });
}

void CFxUIImpl::KeepGroupFiles(const std::vector<GroupFile>& files) {
    for (const GroupFile& kept : files) {
        for (CFxUIGroupImpl* group : kept.groups)
            group->WriteMatrixEntries();
        if (FxIsInUserFolders(kept.file))
            QFile::setPermissions(kept.file, QFile::ReadOwner | QFile::WriteOwner);
        CFxSystemFiles* systemFiles = SystemFiles();
        if (systemFiles && IsChosenMainFile(kept))
            systemFiles->SetMenuFile(CFxString(kept.file));
    }
}

void CFxUIImpl::WriteGroupFiles(const std::vector<GroupFile>& files, QStringList& failures) {
    std::vector<QDomDocument> documents;
    for (const GroupFile& written : files) {
        documents.emplace_back();
        QDomDocument& document = documents.back();
        document.appendChild(document.createElement(QStringLiteral("ui")));
        QDomElement root = document.documentElement();
        for (CFxUIGroupImpl* group : written.groups)
            group->WriteGroupElement(root);
    }
    const std::size_t failed = std::size_t(failures.size());
    m_writtenFiles.SetRecordFile(WrittenFilesRecord());
    // The partial files first: the main file lists each where it was written.
    std::map<QString, QString> written;
    for (bool main : {false, true}) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            const GroupFile& file = files[i];
            if (file.main != main)
                continue;
            if (main)
                ListPartialFiles(documents[i], written);
            QString problem;
            const QString target = WriteGroupDocument(documents[i], file, problem);
            if (target.isEmpty()) {
                failures << problem;
                continue;
            }
            if (main)
                m_readPartialFiles = PartialFileNames(written);
            written[file.source] = target;
            // The converted main file has been written and read back: the next start reads it.
            CFxSystemFiles* systemFiles = SystemFiles();
            if (systemFiles && IsChosenMainFile(file))
                systemFiles->SetMenuFile(CFxString(target));
        }
    }
    m_writtenFiles.Store();
    if (std::size_t(failures.size()) == failed)
        m_filesRevision = FxModelRevision();
}

bool CFxUIImpl::SaveCustomizationFiles() {
    CFxProfile* profile = FxCurrentProfile();
    FxOpenSettingsScope settings(profile ? profile->GetSettings() : nullptr);
    const std::vector<GroupFile> files = GroupFiles();
    QStringList failures;
    // A large customization takes seconds to put together again: files that would get the text
    // they hold are left as they are.
    if (FilesHoldModel(files))
        KeepGroupFiles(files);
    else
        WriteGroupFiles(files, failures);
    for (const auto& entry : m_workspaces) {
        auto* workspace = dynamic_cast<CFxUIWorkspaceImpl*>(entry.second);
        // A workspace without a file of its own lives in memory only.
        // The writer's failure names the file and why.
        QString failure;
        if (workspace && !workspace->GetFileName().isEmpty() && !workspace->SaveFile(&failure))
            failures << failure;
    }
    if (!failures.isEmpty() && !m_writeFailureShown) {
        m_writeFailureShown = true;
        FxShowCustomizationWarning(
            QCoreApplication::translate("CFxUIImpl",
                                        "The customization could not be written:\n%1\n"
                                        "The files it was read from are read again at the next start.")
                .arg(failures.join(QLatin1Char('\n'))));
    }
    return failures.isEmpty();
}

void CFxUIImpl::ListPartialFiles(QDomDocument& document, const std::map<QString, QString>& written) const {
    QDomElement root = document.documentElement();
    QDomElement list = document.createElement(QStringLiteral("partial_file_list"));
    root.insertBefore(list, QDomNode());
    for (const QString& name : PartialFileNames(written)) {
        QDomElement file = document.createElement(QStringLiteral("partial_file"));
        file.setAttribute(QStringLiteral("file_name"), name);
        list.appendChild(file);
    }
}

QStringList CFxUIImpl::PartialFileNames(const std::map<QString, QString>& written) const {
    // A partial file is listed where its groups were written; one that could not be written stays
    // listed by the file it was read from, so that the next start reads it again. Legacy menu
    // files of one name ("a.mnu" and "a.mns") share a file name but are each listed where they
    // went.
    QStringList names;
    for (const CFxString& partial : m_partialFiles) {
        QStringList sources;
        for (const auto& entry : m_groups) {
            const auto* group = dynamic_cast<const CFxUIGroupImpl*>(entry.second);
            if (group && !group->IsMain() && group->GetFileName() == partial &&
                !sources.contains(group->GetSourceFile().toQString()))
                sources << group->GetSourceFile().toQString();
        }
        if (sources.isEmpty())
            sources << partial.toQString();
        for (const QString& source : sources) {
            const auto found = written.find(source);
            const QString name = found != written.end() ? found->second : source;
            if (!names.contains(name))
                names << name;
        }
    }
    return names;
}

bool CFxUIImpl::Save() {
    return SaveCustomizationFiles();
}

bool CFxUIImpl::LoadBySuffix(const CFxString& path, bool main) {
    // A file is read once per load, so that partial files that list each other end.
    const QFileInfo info(path.toQString());
    const QString key = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    if (!m_filesInLoad.insert(key).second)
        return false;
    ++m_loadDepth;
    const bool loaded = LoadByReader(path, main);
    if (--m_loadDepth == 0)
        m_filesInLoad.clear();
    return loaded;
}

bool CFxUIImpl::LoadByReader(const CFxString& path, bool main) {
    const QString suffix = FxLowerSuffix(path);
    if (suffix == QLatin1String("xml"))
        return LoadCustomizationFile(path, main);
    if (suffix == QLatin1String("cui"))
        return ImportCuiFile(path, main);
    QString problem;
    bool refused = false;
    bool loaded = false;
    const std::set<CFxUIGroup*> before = GroupSet();
    if (suffix == QLatin1String("mnu") || suffix == QLatin1String("mns")) {
        CFxMnuImporter importer;
        loaded = importer.Import(path, main);
        problem = importer.Problem();
        refused = importer.Refused();
    } else if (suffix == QLatin1String("mnp")) {
        loaded = CFxMnpImporter().Import(path, nullptr);
        problem = QCoreApplication::translate("CFxUIImpl", "it is not a palette file that can be read");
    } else {
        problem = QCoreApplication::translate("CFxUIImpl", "files of this kind hold no customization");
    }
    if (loaded) {
        // The groups' file names are the converted form; each remembers the file it came from.
        for (CFxUIGroup* group : GroupSet())
            if (auto* impl = dynamic_cast<CFxUIGroupImpl*>(group); impl && !before.count(group))
                impl->SetSourceFile(path);
        FxNoteModelChange();
        return true;
    }
    if (m_collectMainProblem && m_loadDepth == 1)
        m_mainProblem = problem;
    else if (refused)
        FxShowCustomizationWarning(
            QCoreApplication::translate("CFxUIImpl", "The menu file %1 was left out: %2")
                .arg(path.toQString(), problem));
    return false;
}

bool CFxUIImpl::LoadFile(const CFxString& path, CFxUIGroup*& group) {
    group = nullptr;
    CFxString resolved;
    if (!ResolveSupportFile(path, resolved))
        return false;
    // A file loaded while the program runs shows what it defines at once, like one read at start.
    const bool atRunTime = !m_inLoad && m_loadDepth == 0;
    const std::set<CFxUIGroup*> before = atRunTime ? GroupSet() : std::set<CFxUIGroup*>();
    const bool loaded = LoadBySuffix(resolved, false);
    if (loaded && atRunTime) {
        std::set<CFxUIGroup*> added = GroupSet();
        for (CFxUIGroup* old : before)
            added.erase(old);
        // While the start-up menu shows, the workspace's menus wait for the first drawing.
        if (ShowUnlistedGroups(&added) && MainFrame() && !IsStartupMenuMode()) {
            UpdateGroupToolbars();
            RebuildMenuBar();
            SyncToolbarsWithWorkspace();
        }
    }
    if (loaded) {
        const CFxString xml = XmlFormOf(resolved);
        for (const auto& entry : m_groups) {
            const CFxString file = entry.second->GetFileName();
            if (file == xml || file == resolved) {
                group = entry.second;
                break;
            }
        }
    }
    return loaded;
}

void CFxUIImpl::LoadStartupGroup() {
    const CFxString path =
        StartupMenuFileName(CFxUtils::applicationDirPath().toQString(), LanguageFolderName());
    // Without a start-up menu file the workspace look stays while no drawing is open.
    if (!FxIsFile(path.toQString()))
        return;
    auto group = std::make_unique<CFxUIGroupImpl>();
    if (!group->LoadGroupFile(path))
        return;
    m_startupGroup = std::move(group);
    m_currentMenus = m_startupGroup->GetMenus();
    m_currentToolbars = m_startupGroup->GetToolbars();
}

namespace {
// Whether a workspace file is there but cannot be read, or lies behind a folder that cannot be
// searched: the session leaves it as it is unless the workspace is changed.
bool IsOutOfReach(const QString& path) {
    struct stat st {};
    if (path.isEmpty())
        return false;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno != ENOENT;
    return !FxWhyUnreadable(path, FxSettingsSourceKind::kFile).isEmpty();
}
} // namespace

void CFxUIImpl::LoadWorkspaceFiles() {
    CFxSystemFiles* files = SystemFiles();
    const std::vector<CFxString> folders = files ? files->GetWorkspacePath() : std::vector<CFxString>();
    for (const CFxString& folder : folders) {
        FxNoteSettingsSource(folder.toQString(), FxSettingsSourceKind::kFolder, "workspaces");
        const QString why = FxWhyUnreadable(folder.toQString(), FxSettingsSourceKind::kFolder);
        if (!why.isEmpty()) {
            FxShowCustomizationNotice(
                QCoreApplication::translate("CFxUIImpl", "Workspace folder %1 cannot be read (%2).")
                    .arg(QDir::toNativeSeparators(folder.toQString()), why));
            continue;
        }
        const QDir dir(folder.toQString());
        // Entries that are no regular file (a folder, a FIFO, a link loop) are listed too, so that
        // each is named and its workspace comes from the program's own.
        const QStringList entries = dir.entryList(
            {QStringLiteral("*.xml")}, QDir::Files | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot,
            QDir::Name | QDir::IgnoreCase);
        for (const QString& entry : entries) {
            const CFxString file(QDir::toNativeSeparators(dir.path() + QDir::separator() + entry));
            FxNoteSettingsSource(file.toQString(), FxSettingsSourceKind::kFile, "workspace");
            CFxUIWorkspace* made = CreateWorkspace(CFxString(), file);
            auto* workspace = dynamic_cast<CFxUIWorkspaceImpl*>(made);
            if (!workspace) {
                delete made;
                continue;
            }
            QString problem;
            if (!workspace->LoadFile(&problem) && !problem.isEmpty())
                RecoverWorkspace(*workspace, problem);
            if (workspace->GetName().isEmpty())
                workspace->SetName(CFxString(QCoreApplication::translate("CFxUIImpl", kClassicDefault)));
            const bool outOfReach = IsOutOfReach(file.toQString());
            if (outOfReach)
                workspace->KeepFileAsItIs();
            // A name already taken leaves the later file's workspace out. A workspace imported from
            // a CUI file has no file yet: it takes over the file of its name, so that it is kept,
            // and the palette state kept there, which a CUI workspace does not carry.
            if (!AddWorkspace(workspace)) {
                auto* kept = dynamic_cast<CFxUIWorkspaceImpl*>(FindWorkspace(workspace->GetName()));
                if (kept && kept->GetFileName().isEmpty()) {
                    kept->SetFileName(file);
                    kept->AdoptDockableWindows(*workspace);
                    if (outOfReach)
                        kept->KeepFileAsItIs();
                }
                delete workspace;
            }
        }
    }
}

namespace {
// The workspace files the program ships.
QString ShippedWorkspaceFolder() {
    return QDir::cleanPath(CFxUtils::applicationDirPath().toQString() +
                           QStringLiteral("/../Default Files/Workspace"));
}
} // namespace

// A damaged workspace file is named on the command line and kept as it was found; the program's
// own workspace of that file name takes its place, so that the usual windows show.
void CFxUIImpl::RecoverWorkspace(CFxUIWorkspaceImpl& workspace, const QString& problem) {
    const bool recovered = workspace.RecoverFromDamagedFile(ShippedWorkspaceFolder());
    const QString path = QDir::toNativeSeparators(workspace.GetFileName().toQString());
    const QString kept = path + QStringLiteral(".bad");
    // A file that cannot be read (no permission, a folder in its place) is not damaged: it is said
    // as it is.
    const QString unreadable =
        FxWhyUnreadable(workspace.GetFileName().toQString(), FxSettingsSourceKind::kFile);
    const QString state = unreadable.isEmpty() ? QCoreApplication::translate("CFxUIImpl", "is damaged")
                                               : QCoreApplication::translate("CFxUIImpl", "cannot be read");
    FxShowCustomizationNotice(
        QCoreApplication::translate("CFxUIImpl", "Workspace file %1 %2 (%3); %4, and %5.")
            .arg(path, state, unreadable.isEmpty() ? problem : unreadable,
                 unreadable.isEmpty() && QFileInfo::exists(kept)
                     ? QCoreApplication::translate("CFxUIImpl", "it is kept as %1").arg(kept)
                     : QCoreApplication::translate("CFxUIImpl", "it is left as it is"),
                 recovered ? QCoreApplication::translate("CFxUIImpl", "the program's own workspace is used")
                           : QCoreApplication::translate("CFxUIImpl", "the usual windows are shown")));
}

// The current workspace whose file is gone (deleted, or never copied) comes from the program's
// own workspace of that file name or, failing that, of that name; it takes the file the profile
// names, so that it is written there again at exit. Null when the program ships none of either.
CFxUIWorkspace* CFxUIImpl::ServeShippedWorkspace(const CFxString& name, const CFxString& fileName) {
    const QDir shipped(ShippedWorkspaceFolder());
    QStringList candidates = shipped.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    const QString wantedFile = QFileInfo(fileName.toQString()).fileName();
    if (candidates.contains(wantedFile)) {
        candidates.removeAll(wantedFile);
        candidates.prepend(wantedFile);
    }
    CFxSystemFiles* files = SystemFiles();
    const std::vector<CFxString> folders = files ? files->GetWorkspacePath() : std::vector<CFxString>();
    for (const QString& candidate : candidates) {
        QString target = fileName.toQString();
        if (target.isEmpty() && !folders.empty())
            target = QDir::toNativeSeparators(QDir(folders.front().toQString()).filePath(candidate));
        // A file another workspace was read from is never taken over.
        for (const auto& entry : m_workspaces)
            if (!target.isEmpty() && entry.second->GetFileName() == CFxString(target))
                target.clear();
        auto workspace = std::make_unique<CFxUIWorkspaceImpl>(this, CFxString(), CFxString(target));
        if (!workspace->LoadShippedFile(shipped.filePath(candidate)) ||
            (candidate != wantedFile && !workspace->GetName().equalNoCase(name)))
            continue;
        CFxUIWorkspaceImpl* served = workspace.get();
        if (!AddWorkspace(served))
            return nullptr;
        workspace.release();
        return served;
    }
    return nullptr;
}

namespace {
// Says which workspace file was missing (or did not hold the workspace) and what serves instead,
// and where it goes at exit unless its file is left as it is.
QString MissingWorkspaceText(const CFxString& name, const CFxString& fileName, CFxUIWorkspace& used,
                             bool leftAsItIs) {
    const QString path = QDir::toNativeSeparators(fileName.toQString());
    const QString what =
        path.isEmpty()
            ? QCoreApplication::translate("CFxUIImpl", "The file of the workspace \"%1\" is missing")
                  .arg(name.toQString())
        : QFileInfo::exists(path)
            ? QCoreApplication::translate("CFxUIImpl", "Workspace file %1 does not hold the "
                                                       "workspace \"%2\"")
                  .arg(path, name.toQString())
        // Behind a folder that cannot be read, a file is not missing: it is out of reach.
        : !FxWhyUnreadable(QFileInfo(path).path(), FxSettingsSourceKind::kFolder).isEmpty()
            ? QCoreApplication::translate("CFxUIImpl", "Workspace file %1 cannot be read (%2)")
                  .arg(path, FxWhyUnreadable(path, FxSettingsSourceKind::kFile))
            : QCoreApplication::translate("CFxUIImpl", "Workspace file %1 is missing").arg(path);
    const QString written = used.GetFileName().isEmpty() ? QString()
                            : leftAsItIs
                                ? QCoreApplication::translate("CFxUIImpl", ", and the file is left as it is")
                                : QCoreApplication::translate("CFxUIImpl", " and written to %1 at exit")
                                      .arg(QDir::toNativeSeparators(used.GetFileName().toQString()));
    return QCoreApplication::translate("CFxUIImpl", "%1; the workspace \"%2\" is used%3.")
        .arg(what, used.GetName().toQString(), written);
}
} // namespace

void CFxUIImpl::ChooseCurrentWorkspace() {
    CFxString name;
    CFxString fileName;
    if (auto* profile = dynamic_cast<CFxProfileImpl*>(FxCurrentProfile()))
        profile->GetCurrentWorkspace(name, fileName);
    if (name.isEmpty())
        name = CFxString(QCoreApplication::translate("CFxUIImpl", kClassicDefault));
    CFxUIWorkspace* workspace = FindWorkspace(name);
    if (!workspace) {
        workspace = ServeShippedWorkspace(name, fileName);
        auto* served = dynamic_cast<CFxUIWorkspaceImpl*>(workspace);
        const bool leftAsItIs = served && IsOutOfReach(served->GetFileName().toQString());
        if (leftAsItIs)
            served->KeepFileAsItIs();
        if (!workspace && !m_workspaces.empty())
            workspace = m_workspaces.begin()->second;
        if (workspace)
            FxShowCustomizationNotice(MissingWorkspaceText(name, fileName, *workspace, leftAsItIs));
    }
    if (!workspace) {
        workspace = CreateWorkspace(CFxString(kClassicDefault), CFxString());
        AddWorkspace(workspace);
    }
    SetCurrentWorkspace(workspace);
}

void CFxUIImpl::ShowImportedToolbar(CFxUIToolbarItem* toolbar) {
    CFxUIToolbarItemCollection* shown = m_currentWorkspace ? m_currentWorkspace->GetToolbars() : nullptr;
    if (!shown)
        m_importedToolbars.push_back(toolbar);
    else if (!shown->FindByUID(toolbar->GetUID()))
        shown->Add(toolbar);
}

std::set<CFxUIGroup*> CFxUIImpl::GroupSet() const {
    std::set<CFxUIGroup*> groups;
    for (const auto& entry : m_groups)
        groups.insert(entry.second);
    return groups;
}

void CFxUIImpl::Load() {
    // The toolbars read their Tool Matrix entries from the profile: its file is read once.
    CFxProfile* profile = FxCurrentProfile();
    FxOpenSettingsScope settings(profile ? profile->GetSettings() : nullptr);
    const FxIconFolderScope iconFolders;
    const QScopedValueRollback<bool> loading(m_inLoad, true);
    m_filesRevision = ~quint64(0);
    m_readPartialFiles.clear();
    m_chosenMainFile = CFxString();
    m_sessionOnlyFile = CFxString();
    LoadStartupGroup();
    const CFxString main = MainCustomizationFileName();
    FxNoteSettingsSource(main.toQString(), FxSettingsSourceKind::kFile, "customization");
    QString problem;
    if (main.isEmpty()) {
        m_importedToolbars.clear();
        return;
    }
    if (LoadMainFile(main, problem)) {
        m_chosenMainFile = main;
    } else if (!LoadFallbackMainFile(main, problem)) {
        m_importedToolbars.clear();
        return;
    }
    LoadWorkspaceFiles();
    ChooseCurrentWorkspace();
    std::vector<CFxUIToolbarItem*> imported;
    imported.swap(m_importedToolbars);
    for (CFxUIToolbarItem* toolbar : imported)
        ShowImportedToolbar(toolbar);
    ShowUnlistedGroups(nullptr);
    // The files just read hold the model as it stands.
    m_filesRevision = FxModelRevision();
}
