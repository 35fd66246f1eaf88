#include "CFxProfileManagerImpl.h"
#include "FxSaveFile.h"
#include "FxOwnFilesQt.h"

#include "CFxDocumentManager.h"
#include "CFxHostAppServices.h"
#include "CFxMessageBox.h"
#include "CFxScriptedAnswers.h"
#include "CFxSystemServices.h"
#include "CFxUserIO.h"
#include "CRaDuvuzarer.h"
#include "FxAppDataProgress.h"
#include "OdEditor.h"
#include "OdRxInit.h"
#include "FxPrivateRuntimeDir.h"
#include "CFxProductVersion.h"
#include "CFxUtils.h"
#include "FxProfileFiles.h"
#include "FxRunFailure.h"
#include "FxRegularFileQt.h"
#include "FxSettingsSourcesQt.h"
#include "FxStoredVariableRule.h"
#include "FxTestProbes.h"
#include "CFxXmlSettingsReader.h"
#include "FxUserAppDataFolder.h"
#include "FxSettingsFolder.h"
#include "FxXmlSettingsFormat.h"
#include "OdError.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QThread>
#include <QXmlStreamReader>
#include <algorithm>
#include <exception>

namespace {
CFxProfileManagerImpl* g_active = nullptr;

// A line about a settings file read below the program's own stores (the registry's hives) on the
// command line; one said on another thread is said on the program's own.
void SayAboutSettingsOnCommandLine(const std::string& text) {
    const QString line = QString::fromStdString(text);
    QCoreApplication* application = QCoreApplication::instance();
    if (application && QThread::currentThread() != application->thread())
        QMetaObject::invokeMethod(
            application, [line] { CFxUserIO::WriteNotice(CFxString(line)); }, Qt::QueuedConnection);
    else
        CFxUserIO::WriteNotice(CFxString(line));
}

// "probe settingsfiles" of the test aid: every file and folder the program read settings from, as
// "file <what> <path>" or "folder <what> <path>".
const bool g_settingsFilesProbe =
    (FxRegisterTestProbe(QStringLiteral("settingsfiles"),
                         [](CFxMainWindowImpl&) {
                             QStringList lines;
                             for (const FxSettingsSource& source : FxNotedSettingsSources())
                                 lines << QStringLiteral("%1 %2 %3")
                                              .arg(source.kind == FxSettingsSourceKind::kFolder
                                                       ? QStringLiteral("folder")
                                                       : QStringLiteral("file"),
                                                   QString::fromStdString(source.role),
                                                   QFile::decodeName(source.path.c_str()));
                             return lines;
                         }),
     true);

bool IsAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Whether a folder name has the shape of a version folder, "<digit>*.<digit>*.<digit>*" with "*"
// any text: a digit first, then twice a point followed by a digit. Checked by hand, as a
// wildcard filter of the listing would build a pattern matcher on every start.
bool HasVersionFolderShape(const QString& name) {
    if (name.isEmpty() || !IsAsciiDigit(name[0]))
        return false;
    int points = 0;
    for (int i = 1; i + 1 < name.size(); ++i) {
        if (name[i] == QLatin1Char('.') && IsAsciiDigit(name[i + 1])) {
            if (++points == 2)
                return true;
            ++i; // the digit after the point is not the next point
        }
    }
    return false;
}

const char kUnnamedProfile[] = QT_TRANSLATE_NOOP("CFxProfileManagerImpl", "<<unnamed profile>>");
const CFxString kVariablesGroup(u"variables");
const CFxString kCurrentProfileKey(u"CPROFILE");

// A value of a profile's settings file passes the rule SETVAR applies to its variable; the name of
// the current profile kept in profile_fixed.xml passes when it names one. An empty name is a lost
// one: refused as damage, it is taken from the last good copy, which still holds it.
QString ProfileValueRefusal(const QString& key, const QVariant& value) {
    if (key.compare(QLatin1String("variables/CPROFILE"), Qt::CaseInsensitive) == 0 &&
        value.toString().trimmed().isEmpty())
        return QStringLiteral("is empty: it names no profile");
    return FxStoredVariableRefusal(key, value);
}

CFxString UnnamedProfileText() {
    return CFxString(QCoreApplication::translate("CFxProfileManagerImpl", kUnnamedProfile));
}

// Reads a whole file that is to be copied: a regular file only (a FIFO or a device would block or
// never end), and no more than the settings reader takes.
bool ReadFileBytes(const QString& source, QByteArray& bytes) {
    return FxReadRegularFile(source, CFxXmlSettingsReader::kMaxFileSize, bytes) == FxFileReadStatus::kRead;
}

// Writes the bytes through a temporary file, so that a destination that is the source itself is
// read before it is replaced, and a failed write leaves the old destination whole. A profile's own
// file is the user's only.
// A destination that is no regular file (a FIFO, a folder) is refused, and every failure (a full
// disk) is said in `failure`, naming the destination.
bool WriteFileBytes(const QByteArray& bytes, const QString& destination, bool keepPrivate, QString& failure) {
    FxSaveFile out(destination);
    if (out.open(QIODevice::WriteOnly)) {
        if (keepPrivate)
            FxKeepPrivate(out);
        if (out.write(bytes) == bytes.size() && out.commit())
            return true;
    }
    failure = out.Failure().isEmpty() ? QStringLiteral("Cannot write %1.").arg(destination) : out.Failure();
    return false;
}

// Whether the bytes are a profile's file: a well-formed settings document that holds a group a
// profile keeps. Another file (a drawing, a customization file, a settings file of another kind)
// would give a profile of defaults under a name that promises more.
bool IsProfileText(const QByteArray& bytes) {
    QXmlStreamReader root(bytes);
    while (!root.atEnd() && root.readNext() != QXmlStreamReader::StartElement) {
    }
    if (root.hasError() || root.name() != QLatin1String("settings"))
        return false;
    QBuffer buffer;
    buffer.setData(bytes);
    CFxXmlSettingsReader reader;
    if (!buffer.open(QIODevice::ReadOnly) || !reader.Read(buffer))
        return false;
    const QSettings::SettingsMap values = reader.TakeMap();
    static const QStringList kProfileGroups = {
        QStringLiteral("profile/"),   QStringLiteral("preferences_"), QStringLiteral("files/"),
        QStringLiteral("variables/"), QStringLiteral("window/"),      QStringLiteral("current workspace/")};
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        for (const QString& group : kProfileGroups)
            if (it.key().startsWith(group, Qt::CaseInsensitive))
                return true;
    return false;
}

// Every reactor operation in the order of the dispatcher's codes.
void Dispatch(CFxProfileManagerReactor& reactor, int code, const CFxString& name, CFxSettings* settings) {
    switch (code) {
    case 0:
        reactor.CurrentProfileChanged(name);
        break;
    case 1:
        reactor.CurrentProfileReset(name);
        break;
    case 2:
        reactor.CurrentProfileSaved(name);
        break;
    case 3:
        reactor.CurrentProfileLoaded(name);
        break;
    case 4:
        reactor.CurrentProfileWillReset(name);
        break;
    case 5:
        reactor.CurrentProfileWillBeSaved(name, settings);
        break;
    case 6:
        reactor.CurrentProfileWillBeLoaded(name, settings);
        break;
    case 7:
        reactor.CurrentProfileWillChange(name);
        break;
    case 8:
        reactor.ProfileReset(name);
        break;
    case 9:
        reactor.ProfileSaved(name);
        break;
    case 10:
        reactor.ProfileLoaded(name);
        break;
    case 11:
        reactor.ProfileWillBeSaved(name, settings);
        break;
    case 12:
        reactor.ProfileWillBeLoaded(name, settings);
        break;
    case 13:
        reactor.ProfileWillReset(name);
        break;
    default:
        break;
    }
}
} // namespace

CFxProfileManagerImpl::CFxProfileManagerImpl() {
    if (!g_active)
        g_active = this;
}

// Terminate has let every profile go; a manager that never got there frees what it holds
// without saving it.
CFxProfileManagerImpl::~CFxProfileManagerImpl() {
    if (g_active == this)
        g_active = nullptr;
    RegisterRecentFiles(false);
    for (CFxProfileImpl* profile : m_profiles)
        delete profile;
    delete m_fixed;
}

CFxProfileManagerImpl* CFxProfileManagerImpl::Active() {
    return g_active;
}

// No exception leaves an operation: an SDK error gives its code, anything else "Invalid input".
template <class Body> int CFxProfileManagerImpl::Guarded(const char* operation, Body body) {
    try {
        return body();
    } catch (const OdError& error) {
        qWarning("Profile manager: %s failed with code %d", operation, static_cast<int>(error.code()));
        return static_cast<int>(error.code());
    } catch (const std::exception& error) {
        qWarning("Profile manager: %s failed: %s", operation, error.what());
        return static_cast<int>(eInvalidInput);
    }
}

CFxString CFxProfileManagerImpl::Normalized(const CFxString& name) {
    return name == UnnamedProfileText() ? CFxString(kUnnamedProfile) : name;
}

CFxProfileImpl* CFxProfileManagerImpl::Find(const CFxString& name) const {
    const CFxString wanted = Normalized(name);
    for (CFxProfileImpl* profile : m_profiles)
        if (profile->GetName().equalNoCase(wanted))
            return profile;
    return nullptr;
}

CFxPreferencesSystemImpl* CFxProfileManagerImpl::GetCurrentSystemPreferences() {
    return m_current ? &m_current->GetPreferencesImpl().GetSystemPreferencesImpl() : nullptr;
}

CFxProfile* CFxProfileManagerImpl::FindProfile(const CFxString& name) {
    return Find(name);
}

int CFxProfileManagerImpl::GetProfileNames(OdArray<CFxString>& names) {
    names.resize(static_cast<unsigned>(m_profiles.size()));
    for (std::size_t i = 0; i < m_profiles.size(); ++i)
        names[static_cast<unsigned>(i)] = m_profiles[i]->GetName();
    return static_cast<int>(m_profiles.size());
}

void CFxProfileManagerImpl::AddReactor(CFxProfileManagerReactor* reactor) {
    if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
        m_reactors.push_back(reactor);
}

void CFxProfileManagerImpl::RemoveReactor(CFxProfileManagerReactor* reactor) {
    m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}

int CFxProfileManagerImpl::NotifyReactors(int code, const CFxString& name, CFxSettings* settings) {
    if (code == 5 && m_hostVariables && settings)
        m_hostVariables->SaveHostVariables(settings);
    if (code == 6 && m_hostVariables && settings)
        m_hostVariables->LoadHostVariables(settings);
    for (CFxProfileManagerReactor* reactor : std::vector<CFxProfileManagerReactor*>(m_reactors)) {
        if (code < 0 || code > 13)
            return 4;
        // A reactor removed by an earlier one in this pass is not called.
        if (std::find(m_reactors.begin(), m_reactors.end(), reactor) != m_reactors.end())
            Dispatch(*reactor, code, name, settings);
    }
    if (!m_current)
        return 0;
    if (code == 0) {
        m_current->GetSystemFilesImpl().InitDefaults();
        m_current->ReloadCommandAliases();
    } else if (code == 8) {
        m_current->GetSystemFilesImpl().InitDefaults();
    }
    return 0;
}

void CFxProfileManagerImpl::SaveWithNotifications(CFxProfileImpl& profile) {
    const bool current = &profile == m_current;
    CFxSettings* settings = profile.SaveToSettings();
    NotifyReactors(current ? 5 : 11, profile.GetName(), settings);
    profile.CloseSettings();
    NotifyReactors(current ? 2 : 9, profile.GetName(), nullptr);
}

void CFxProfileManagerImpl::LoadWithNotifications(CFxProfileImpl& profile) {
    const bool current = &profile == m_current;
    CFxSettings* settings = profile.LoadFromSettings();
    NotifyReactors(current ? 6 : 12, profile.GetName(), settings);
    profile.CloseSettings();
    NotifyReactors(current ? 3 : 10, profile.GetName(), nullptr);
}

int CFxProfileManagerImpl::SetCurrentProfileByName(const CFxString& name) {
    CFxProfileImpl* profile = Find(name);
    return profile ? SetCurrentProfile(profile) : static_cast<int>(eNotApplicable);
}

int CFxProfileManagerImpl::SetCurrentProfile(CFxProfile* profile) {
    // A profile the person makes current is the one kept for the next start.
    m_absentCurrentName = CFxString();
    CFxProfileImpl* target = nullptr;
    if (profile) {
        const auto at = std::find(m_profiles.begin(), m_profiles.end(), profile);
        if (at == m_profiles.end())
            return static_cast<int>(eInvalidInput);
        target = *at;
    }
    return Guarded("SetCurrentProfile", [&] { return SwitchTo(target); });
}

int CFxProfileManagerImpl::SwitchTo(CFxProfileImpl* profile) {
    CFxString oldMenu;
    if (CFxProfileImpl* old = m_current) {
        CFxSettings* settings = old->SaveToSettings();
        NotifyReactors(5, old->GetName(), settings);
        oldMenu = old->GetSystemFiles()->GetMenuFile();
        old->CloseSettings();
        NotifyReactors(2, old->GetName(), nullptr);
        NotifyReactors(7, old->GetName(), nullptr);
    }
    const bool both = m_current && profile;
    m_current = profile;
    CFxString newMenu;
    if (profile) {
        newMenu = profile->GetSystemFiles()->GetMenuFile();
        LoadWithNotifications(*profile);
        const int result = NotifyReactors(0, profile->GetName(), nullptr);
        if (result != 0)
            return result;
    }
    // The customization is reloaded when the main customization files differ; that reload
    // belongs to the UI manager, which does not take it yet.
    (void)oldMenu;
    (void)newMenu;
    if (both)
        RefreshDisplayPreferences();
    return 0;
}

int CFxProfileManagerImpl::SaveProfile(const CFxString& name) {
    CFxProfileImpl* profile = Find(name);
    if (!profile)
        return kNoSuchProfile;
    return Guarded("SaveProfile", [&] {
        SaveWithNotifications(*profile);
        return 0;
    });
}

int CFxProfileManagerImpl::ExportProfile(const CFxString& name, const CFxString& fileName) {
    m_fileFailure = CFxString();
    CFxProfileImpl* profile = Find(name);
    if (!profile)
        return static_cast<int>(eInvalidInput);
    return Guarded("ExportProfile", [&] {
        SaveWithNotifications(*profile);
        if (fileName.isEmpty())
            return static_cast<int>(eNoFileName);
        CFxSettingsImpl* settings = static_cast<CFxSettingsImpl*>(profile->GetSettings());
        const QString source = ProfileSettingsPath(settings->GetKind(), settings->GetProfileName(), false);
        QByteArray bytes;
        QString failure;
        if (source.isEmpty() || !ReadFileBytes(source, bytes))
            failure = QStringLiteral("Cannot read %1.").arg(source);
        else
            WriteFileBytes(bytes, fileName.toQString(), false, failure);
        m_fileFailure = CFxString(failure);
        return failure.isEmpty() ? 0 : static_cast<int>(eCantOpenFile);
    });
}

int CFxProfileManagerImpl::ImportProfile(const CFxString& name, const CFxString& fileName,
                                         const CFxString& description, bool includePathInfo) {
    m_fileFailure = CFxString();
    CFxProfileImpl* profile = Find(name);
    if (profile && profile == m_current)
        return kProfileIsCurrent;
    if (!profile) {
        const QString refusal = ProfileNameRefusal(name);
        if (!refusal.isEmpty()) {
            m_fileFailure = CFxString(refusal);
            return static_cast<int>(kBadProfileName);
        }
    }
    return Guarded("ImportProfile", [&] {
        // The file is read and checked before anything is made: a file that is no profile leaves
        // no profile and no folder behind.
        QByteArray bytes;
        if (!ReadFileBytes(fileName.toQString(), bytes)) {
            m_fileFailure = CFxString(QStringLiteral("Cannot read %1.").arg(fileName.toQString()));
            return static_cast<int>(eCantOpenFile);
        }
        if (!IsProfileText(bytes))
            return static_cast<int>(kNotAProfile);
        std::unique_ptr<CFxProfileImpl> created;
        const CFxString folder = profile ? profile->GetFolder() : NewFolderFor(name, nullptr);
        if (!profile) {
            created = std::make_unique<CFxProfileImpl>(CFxString(), false);
            profile = created.get();
        }
        const QString destination = ProfileSettingsPath(0, folder, false);
        const QString profiles = ProfilesFolder(0, false);
        const QString own = QDir(profiles).filePath(folder.toQString());
        const bool folderWasThere = QFileInfo(own).isDir();
        QString failure = destination.isEmpty()
                              ? QStringLiteral("Cannot write the profile: %1.").arg(FxSettingsFolderProblem())
                              : FxMakeFolderOrSayWhy(own);
        if (!failure.isEmpty() && !destination.isEmpty())
            failure =
                QStringLiteral("Cannot write %1: %2.").arg(QDir::toNativeSeparators(destination), failure);
        if (!failure.isEmpty() || !WriteFileBytes(bytes, destination, true, failure)) {
            m_fileFailure = CFxString(failure);
            // A folder made for the file is taken out again: left empty it would list as a profile.
            if (created && !folderWasThere && !profiles.isEmpty())
                FxRemoveOwnFolder(own, profiles);
            return static_cast<int>(eCantOpenFile);
        }
        profile->SetName(name, folder);
        profile->SetIncludePathInfo(includePathInfo);
        LoadWithNotifications(*profile);
        profile->SetName(name, folder);
        // Without a description of its own the profile keeps the one its file holds.
        if (!description.isEmpty())
            profile->SetDescription(description);
        profile->GetSystemFilesImpl().InitDefaults();
        profile->SaveCopy();
        SaveWithNotifications(*profile);
        if (created)
            m_profiles.push_back(created.release());
        return 0;
    });
}

int CFxProfileManagerImpl::CopyProfile(const CFxString& target, const CFxString& source,
                                       const CFxString& description) {
    m_fileFailure = CFxString();
    CFxProfileImpl* from = Find(source);
    if (!from)
        return kNoSuchProfile;
    CFxProfileImpl* created = nullptr;
    const int result = Guarded("CopyProfile", [&] {
        CFxProfileImpl* to = Find(target);
        if (!to) {
            const QString refusal = ProfileNameRefusal(target);
            if (!refusal.isEmpty()) {
                m_fileFailure = CFxString(refusal);
                return static_cast<int>(kBadProfileName);
            }
            to = created = new CFxProfileImpl(CFxString(), false);
            to->SetName(target, NewFolderFor(target, nullptr));
            m_profiles.push_back(to);
        }
        if (to == m_current) {
            if (!target.equalNoCase(source))
                return static_cast<int>(kProfileIsCurrent);
            to->SetDescription(description);
        }
        if (to->GetName() != target)
            MoveToFolderOf(*to, target);
        // A file that could not be written is named with why.
        const auto failed = [&] {
            for (const CFxSettingsImpl* store :
                 {static_cast<CFxSettingsImpl*>(to->GetSettings()), to->GetCopySettings()})
                if (store && !store->WriteFailure().isEmpty() && m_fileFailure.isEmpty())
                    m_fileFailure = CFxString(store->WriteFailure());
            return static_cast<int>(kProfileFilesFailed);
        };
        SaveWithNotifications(*from);
        if (!to->CopyFrom(*from))
            return failed();
        to->SetName(target, to->GetFolder());
        to->SetDescription(description);
        SaveWithNotifications(*to);
        return to->SettingsWritten() ? 0 : failed();
    });
    if (result != 0 && created)
        DiscardHalfMadeProfile(created);
    return result;
}

// A new profile whose files could not all be written is no profile: it leaves the list, the
// fixed profile's names and the disk, so that it can neither be made current nor come back
// half-made at the next start.
void CFxProfileManagerImpl::DiscardHalfMadeProfile(CFxProfileImpl* profile) {
    const CFxString folder = profile->GetFolder();
    m_profiles.erase(std::remove(m_profiles.begin(), m_profiles.end(), profile), m_profiles.end());
    if (m_fixed && !folder.isEmpty())
        m_fixed->RemoveProfileNameEntry(folder);
    const QString profiles = ProfilesFolder(0, false);
    if (!profiles.isEmpty() && !folder.isEmpty()) {
        const QString dir = QDir(profiles).filePath(folder.toQString());
        if (QFileInfo(dir).isDir() && !QFileInfo(dir).isSymLink()) {
            for (const bool copy : {false, true})
                FxRemoveFileInOwnFolder(ProfileSettingsPath(0, folder, copy), profiles);
            FxRemoveOwnFolder(dir, profiles);
        }
    }
    delete profile;
}

int CFxProfileManagerImpl::RenameProfile(const CFxString& newName, const CFxString& oldName,
                                         const CFxString& description) {
    m_fileFailure = CFxString();
    CFxProfileImpl* profile = Find(oldName);
    const bool wasCurrent = profile && profile == m_current;
    const CFxString name = Normalized(newName);
    const bool caseOnly = name.equalNoCase(oldName);
    const int result = CopyProfile(name, oldName, description);
    if (result != 0)
        return result;
    if (wasCurrent) {
        const int switched = SetCurrentProfileByName(name);
        if (switched != 0)
            return switched;
    }
    if (caseOnly)
        return 0;
    return DeleteProfile(oldName);
}

// A profile renamed in letter case only stays the same profile: its folder takes the new name's
// spelling, so that a case-sensitive file system does not list the old folder again at the next
// start. A folder that cannot be renamed keeps the files where they are.
void CFxProfileManagerImpl::MoveToFolderOf(CFxProfileImpl& profile, const CFxString& name) {
    const CFxString oldFolder = profile.GetFolder();
    const CFxString newFolder = NewFolderFor(name, &profile);
    const QString profiles = ProfilesFolder(0, false);
    // Never over a folder that is there.
    if (oldFolder == newFolder || profiles.isEmpty() ||
        !FxMoveAskedFile(QDir(profiles).filePath(oldFolder.toQString()),
                         QDir(profiles).filePath(newFolder.toQString())))
        return;
    if (m_fixed)
        m_fixed->RemoveProfileNameEntry(oldFolder);
    profile.SetName(name, newFolder);
}

// A folder is taken by another profile, or by anything in the profiles folder (a folder a profile
// left, a file): compared without regard to case, as profile_fixed.xml compares its names.
CFxString CFxProfileManagerImpl::NewFolderFor(const CFxString& name, const CFxProfileImpl* self) const {
    const CFxString own = self ? self->GetFolder() : CFxString();
    const QString profiles = ProfilesFolder(0, false);
    const QStringList entries =
        profiles.isEmpty()
            ? QStringList()
            : QDir(profiles).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const auto taken = [&](const QString& folder) {
        if (!own.isEmpty() && own.equalNoCase(CFxString(folder)))
            return false;
        for (const CFxProfileImpl* profile : m_profiles)
            if (profile != self && profile->GetFolder().equalNoCase(CFxString(folder)))
                return true;
        return std::any_of(entries.begin(), entries.end(), [&folder](const QString& entry) {
            return entry.compare(folder, Qt::CaseInsensitive) == 0;
        });
    };
    return NewProfileFolderName(name, taken);
}

bool CFxProfileManagerImpl::RemoveProfileEntry(const CFxString& name) {
    const CFxString wanted = Normalized(name);
    for (auto at = m_profiles.begin(); at != m_profiles.end(); ++at) {
        if ((*at)->GetName() == wanted) {
            m_profiles.erase(at);
            return true;
        }
    }
    if (m_fixed)
        m_fixed->RemoveProfileNameEntry(wanted);
    return false;
}

int CFxProfileManagerImpl::DeleteProfile(const CFxString& name) {
    CFxProfileImpl* profile = Find(name);
    if (!profile)
        return kNoSuchProfile;
    if (profile == m_current)
        return kProfileIsCurrent;
    return Guarded("DeleteProfile", [&] {
        if (!RemoveProfileEntry(name))
            return static_cast<int>(eNotApplicable);
        if (!profile->DeleteFiles())
            return static_cast<int>(kProfileFilesFailed);
        delete profile;
        return 0;
    });
}

int CFxProfileManagerImpl::ResetProfile(const CFxString& name) {
    CFxProfileImpl* profile = Find(name);
    if (!profile)
        return kNoSuchProfile;
    return Guarded("ResetProfile", [&] {
        const bool current = profile == m_current;
        CFxSettings* settings = profile->GetSettings();
        settings->Open();
        NotifyReactors(current ? 4 : 13, name, nullptr);
        settings->Close();
        if (!profile->RestoreFromCopy())
            return static_cast<int>(kProfileFilesFailed);
        settings->Open();
        NotifyReactors(current ? 1 : 8, name, nullptr);
        settings->Close();
        return 0;
    });
}

void CFxProfileManagerImpl::CheckAppDataVersion() {
    const QString file = QDir::cleanPath(CFxUtils::applicationDirPath().toQString() + QDir::separator() +
                                         QStringLiteral("../Default Files/")) +
                         QDir::separator() + QStringLiteral("version.xml");
    CFxSettingsImpl store(1, CFxString(file), false);
    store.SetReadOnly(true);
    store.Open();
    m_appDataVersion = store.GetString(CFxString(u"Product"), CFxString(u"version"));
    store.Close();
    // Without a version the profiles would live in a folder named by nothing; the program's own
    // version names it instead.
    if (m_appDataVersion.isEmpty())
        m_appDataVersion = CFxProductVersion::BuildVersionText();

    // The newest version folder that is not newer than this version.
    const QString base = AppDataBaseFolder();
    const QDir dir(QDir::toNativeSeparators(base + QDir::separator() + QCoreApplication::applicationName()));
    if (base.isEmpty() || !dir.exists())
        return;
    CFxString best;
    bool olderFound = false;
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!HasVersionFolderShape(name))
            continue;
        const CFxString folder(name);
        if (best.isEmpty())
            best = CFxString(u"0.0.0");
        if (IsVersionGreater(folder, best) && !IsVersionGreater(folder, m_appDataVersion)) {
            best = folder;
            olderFound = true;
        }
    }
    // Only a real older folder is worth the question: when every folder is newer there is no
    // older data to keep working in.
    if (!olderFound || !IsVersionGreater(m_appDataVersion, best))
        return;
    CFxAppDataManager* progress = FxAppDataProgress();
    if (!(CRaDuvuzarer().getFlags() & CRaDuvuzarer::kSkipAppDataQuestion)) {
        const QString title = m_hostVariables ? CFxString(m_hostVariables->program()).toQString() : QString();
        const auto answer = CFxMessageBox::question(
            FxBox::UpdateAppData, nullptr, title,
            QCoreApplication::translate("CFxProfileManagerImpl",
                                        "Your current application data folder is out of "
                                        "date.\nWould you like to update it to new version?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
        if (answer != QMessageBox::Yes) {
            if (progress) {
                progress->SetProgressEnabled(false);
                progress->RepaintSplash();
            }
            m_appDataVersion = best;
            return;
        }
    }
    if (progress)
        progress->SetProgressEnabled(true);
}

bool CFxProfileManagerImpl::IsVersionGreater(const CFxString& a, const CFxString& b) {
    const QStringList left = a.toQString().split(QLatin1Char('.'));
    const QStringList right = b.toQString().split(QLatin1Char('.'));
    // A part counts by its leading digits; one without any counts as 0.
    const auto number = [](const QString& part) {
        int digits = 0;
        while (digits < part.size() && part[digits].isDigit() && digits < 9)
            ++digits;
        return part.left(digits).toInt();
    };
    for (int i = 0; i < std::min(left.size(), right.size()); ++i) {
        const int l = number(left[i]);
        const int r = number(right[i]);
        if (l != r)
            return l > r;
    }
    return false;
}

void CFxProfileManagerImpl::RegisterRecentFiles(bool add) {
    if (!m_fixed || add == m_recentFilesRegistered)
        return;
    m_recentFilesRegistered = add;
    CFxRecentFilesImpl& recent = m_fixed->GetRecentFilesImpl();
    CFxSystemServices* services = GetFxSystemServices();
    if (CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr) {
        if (add)
            documents->AddReactor(&recent);
        else
            documents->RemoveReactor(&recent);
    }
    // The reactor leaves the editor it joined, also when the drawing SDK no longer hands that
    // editor out: the editor would otherwise outlive the list and still hold it.
    if (add) {
        m_recentFilesEditor = odedEditor();
        if (!m_recentFilesEditor.isNull())
            m_recentFilesEditor->addReactor(static_cast<CFxEditorReactor*>(&recent));
    } else if (!m_recentFilesEditor.isNull()) {
        m_recentFilesEditor->removeReactor(static_cast<CFxEditorReactor*>(&recent));
        m_recentFilesEditor = OdEditorPtr();
    }
}

CFxString CFxProfileManagerImpl::GetUserAppDataFolder(bool create) {
    return UserAppDataFolder(create, m_appDataVersion);
}

void CFxProfileManagerImpl::ReadProfiles(const QStringList& folders, CFxSettings& fixedSettings) {
    if (folders.isEmpty()) {
        auto* profile = new CFxProfileImpl(CFxString(), false);
        profile->SetName(UnnamedProfileText());
        m_profiles.push_back(profile);
        fixedSettings.SetString(kVariablesGroup, kCurrentProfileKey, profile->GetName());
        return;
    }
    m_profiles.reserve(m_profiles.size() + static_cast<std::size_t>(folders.size()));
    for (const QString& folder : folders) {
        FxNoteSettingsSource(QDir(ProfilesFolder(0, false)).filePath(folder), FxSettingsSourceKind::kFolder,
                             "profile");
        auto* profile = new CFxProfileImpl(CFxString(), false);
        const CFxString display = m_fixed->LookupProfileName(CFxString(folder.toLower()));
        // The profile keeps the folder it was found in, whatever its display name, so that the
        // next start does not find its files in a second folder.
        const CFxString folderName(folder);
        if (display.isEmpty()) {
            profile->SetName(folderName, folderName);
            CFxSettings* settings = profile->LoadFromSettings();
            const CFxString stored = settings->GetString(CFxString(u"profile"), CFxString(u"name"));
            profile->CloseSettings();
            if (!stored.isEmpty())
                profile->SetName(stored, folderName);
        } else {
            profile->SetName(display, folderName);
        }
        m_profiles.push_back(profile);
    }
}

CFxString CFxProfileManagerImpl::CurrentProfileNameToKeep() const {
    if (!m_absentCurrentName.isEmpty())
        return m_absentCurrentName;
    return m_current ? m_current->GetName() : CFxString();
}

// The current profile as profile_fixed.xml names it. A damaged file whose salvage gave a name that
// names no profile takes the name its last good copy holds, when that one names a profile.
CFxString CFxProfileManagerImpl::CurrentNameOfFixedProfile(CFxSettings& fixedSettings) {
    CFxString name = fixedSettings.GetString(kVariablesGroup, kCurrentProfileKey);
    auto* store = dynamic_cast<CFxSettingsImpl*>(&fixedSettings);
    if (name.isEmpty() || Find(name) || !store || store->GetStatus() == QSettings::NoError ||
        !store->TakeFromLastGoodCopy(kVariablesGroup, kCurrentProfileKey))
        return name;
    const CFxString good = fixedSettings.GetString(kVariablesGroup, kCurrentProfileKey);
    if (Find(good)) {
        CFxUserIO::WriteNotice(CFxString(
            QCoreApplication::translate("CFxProfileManagerImpl",
                                        "The current profile \"%1\" is taken from the last good copy of %2.")
                .arg(good.toQString(),
                     QDir::toNativeSeparators(ProfileSettingsPath(0, CFxString(), false)))));
        return good;
    }
    fixedSettings.SetString(kVariablesGroup, kCurrentProfileKey, name);
    return name;
}

void CFxProfileManagerImpl::SayProfilesFolderUnreadable(const QString& folder) {
    CFxUserIO::WriteNotice(CFxString(
        QCoreApplication::translate(
            "CFxProfileManagerImpl",
            "The profiles folder %1 cannot be read (%2): the default settings serve for "
            "this session.")
            .arg(QDir::toNativeSeparators(folder), FxWhyUnreadable(folder, FxSettingsSourceKind::kFolder))));
}

// Says where the profile was looked for: its own folder, when that cannot be read (gone, a file in
// its place), else the profiles folder, which holds no profile of the name.
void CFxProfileManagerImpl::SayCurrentProfileNotFound(const CFxString& name, const QString& folder) {
    const QString own = QDir(folder).filePath(SanitizeProfileFolderName(name).toQString());
    const QString why = FxWhyUnreadable(own, FxSettingsSourceKind::kFolder);
    const QString where = why.isEmpty() ? QCoreApplication::translate("CFxProfileManagerImpl", "in %1")
                                              .arg(QDir::toNativeSeparators(folder))
                                        : QCoreApplication::translate("CFxProfileManagerImpl",
                                                                      "(its folder %1 cannot be read: %2)")
                                              .arg(QDir::toNativeSeparators(own), why);
    CFxUserIO::WriteNotice(CFxString(
        QCoreApplication::translate("CFxProfileManagerImpl",
                                    "The current profile \"%1\" was not found %2; the profile \"%3\" serves "
                                    "for this session, and \"%1\" is current again once it is there.")
            .arg(name.toQString(), where, m_current ? m_current->GetName().toQString() : QString())));
}

void CFxProfileManagerImpl::SaySwitchProfileNotFound(const CFxString& name, const CFxString& serving,
                                                     const QString& folder) {
    CFxUserIO::WriteNotice(CFxString(
        QCoreApplication::translate("CFxProfileManagerImpl",
                                    "The profile \"%1\" named at the start (/p) was not found in %2; the "
                                    "profile \"%3\" serves.")
            .arg(name.toQString(), QDir::toNativeSeparators(folder), serving.toQString())));
}

void CFxProfileManagerImpl::Initialize(const QString& switchProfileName) {
    g_active = this;
    Guarded("Initialize", [&] {
        RegisterXmlSettingsFormat();
        CFxSettingsImpl::SetPathRule(&ProfileSettingsPath);
        // A variable's value in a profile passes the rule SETVAR applies, or it is damage.
        CFxSettingsImpl::SetValueRule(&ProfileValueRefusal);
        FxSetSettingsNoticeSink(&SayAboutSettingsOnCommandLine);
        CheckAppDataVersion();
        const QString folder = ProfilesFolder(0, true);
        // A folder in the place of the fixed profile's file (or of a file kept beside it) is that
        // file's damage, not a profile: nothing is written into it.
        const QStringList fixedFiles = {QFileInfo(ProfileSettingsPath(0, CFxString(), false)).fileName(),
                                        QFileInfo(ProfileSettingsPath(0, CFxString(), true)).fileName()};
        const auto listFolders = [&folder, &fixedFiles] {
            QStringList folders =
                folder.isEmpty() ? QStringList()
                                 : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                                          QDir::Name | QDir::IgnoreCase);
            for (const QString& fixedFile : fixedFiles)
                folders.erase(std::remove_if(folders.begin(), folders.end(),
                                             [&fixedFile](const QString& name) {
                                                 return !fixedFile.isEmpty() &&
                                                        name.startsWith(fixedFile, Qt::CaseInsensitive);
                                             }),
                              folders.end());
            return folders;
        };
        // Named also where a file or a FIFO stands in its place, where ProfilesFolder gives nothing.
        const QString appData = GetUserAppDataFolder(false).toQString();
        const QString profilesFolder =
            appData.isEmpty() ? QString()
                              : QDir::toNativeSeparators(QDir(appData).filePath(QStringLiteral("Profiles")));
        FxNoteSettingsSource(profilesFolder, FxSettingsSourceKind::kFolder, "profiles");
        if (!profilesFolder.isEmpty() &&
            !FxWhyUnreadable(profilesFolder, FxSettingsSourceKind::kFolder).isEmpty())
            SayProfilesFolderUnreadable(profilesFolder);
        QStringList folders = listFolders();
        if (folders.isEmpty() && !folder.isEmpty()) {
            CopyFolderContents(QDir::cleanPath(CFxUtils::applicationDirPath().toQString() +
                                               QDir::separator() +
                                               QStringLiteral("../Default Files/Profiles/")),
                               folder);
            folders = listFolders();
        }
        m_fixed = new CFxProfileImpl(CFxString(), true);
        m_fixed->SetName(CFxString(u"fixed"));
        CFxSettings* fixedSettings = m_fixed->LoadFromSettings();
        const CFxString stored = fixedSettings->GetString(kVariablesGroup, kCurrentProfileKey);
        ReadProfiles(folders, *fixedSettings);
        CFxString currentName = folders.isEmpty() ? stored : CurrentNameOfFixedProfile(*fixedSettings);
        const CFxString switchName(switchProfileName);
        // The profile the last run named that is not there now (its folder gone, its name changed)
        // is kept for the next start while another serves.
        const CFxString absent =
            (switchName.isEmpty() || !Find(switchName)) && !currentName.isEmpty() && !Find(currentName)
                ? currentName
                : CFxString();
        if (folders.isEmpty())
            currentName = m_profiles.front()->GetName();
        else if (currentName.isEmpty()) {
            currentName = m_profiles.front()->GetName();
            fixedSettings->SetString(kVariablesGroup, kCurrentProfileKey, currentName);
        }
        m_fixed->CloseSettings();
        if (!switchName.isEmpty() && Find(switchName))
            currentName = switchName;
        else if (!switchName.isEmpty())
            SaySwitchProfileNotFound(
                switchName, Find(currentName) ? Find(currentName)->GetName() : m_profiles.front()->GetName(),
                profilesFolder);
        if (Find(currentName))
            SetCurrentProfileByName(currentName);
        else
            SetCurrentProfile(m_profiles.front());
        if (!absent.isEmpty()) {
            m_absentCurrentName = absent;
            SayCurrentProfileNotFound(absent, profilesFolder);
        }
        for (CFxProfileImpl* profile : m_profiles)
            if (profile != m_current)
                LoadWithNotifications(*profile);
        CFxSettingsImpl* copy = m_current ? m_current->GetCopySettings() : nullptr;
        if (copy && !QFile::exists(ProfileSettingsPath(copy->GetKind(), copy->GetProfileName(), true)))
            m_current->SaveCopy();
        RegisterRecentFiles(true);
        return 0;
    });
}

void CFxProfileManagerImpl::Terminate() {
    QStringList unsaved;
    const auto noteUnsaved = [&unsaved](CFxProfileImpl& profile) {
        const auto* settings = static_cast<CFxSettingsImpl*>(profile.GetSettings());
        if (settings && !settings->WriteFailure().isEmpty() && !unsaved.contains(settings->WriteFailure()))
            unsaved << settings->WriteFailure();
    };
    Guarded("Terminate", [&] {
        if (m_fixed) {
            CFxSettings* fixedSettings = m_fixed->SaveToSettings();
            NotifyReactors(11, CFxString(), fixedSettings);
            NotifyReactors(9, CFxString(), nullptr);
            RegisterRecentFiles(false);
            m_fixed->CloseSettings();
            noteUnsaved(*m_fixed);
        }
        SwitchTo(nullptr);
        delete m_fixed;
        m_fixed = nullptr;
        std::vector<CFxProfileImpl*> profiles;
        profiles.swap(m_profiles);
        for (CFxProfileImpl* profile : profiles) {
            Guarded("Terminate", [&] {
                SaveWithNotifications(*profile);
                return 0;
            });
            noteUnsaved(*profile);
            delete profile;
        }
        return 0;
    });
    SayUnsavedSettings(unsaved);
}

// The command window is gone when the last settings are written: a write that failed then is
// said in a box, the last thing the person sees of the program.
void CFxProfileManagerImpl::SayUnsavedSettings(const QStringList& failures) {
    if (failures.isEmpty())
        return;
    const QString text =
        QCoreApplication::translate("CFxProfileManagerImpl",
                                    "The settings of this session could not be saved:\n%1\nThe files keep "
                                    "the settings they held before.")
            .arg(failures.join(QLatin1Char('\n')));
    qWarning("%s", qUtf8Printable(text));
    // Settings a batch changed are its work: lost at its end, they fail it as a failed save does.
    // A session the person ends keeps the status of the person's quit.
    if (FxIsBatchRun() && CFxScriptedAnswers::IsUnattended())
        FxMarkRunFailed();
    const QString title = m_hostVariables ? CFxString(m_hostVariables->program()).toQString()
                                          : QCoreApplication::applicationName();
    CFxMessageBox::warning(FxBox::SettingsNotSaved, nullptr, title, text, QMessageBox::Ok);
}
