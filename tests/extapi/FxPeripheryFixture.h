/*
 * Replaces the services that code under test reaches through the global system services, for the
 * length of one test. A lookup runs from the services to the profile manager, its profile and that
 * profile's system files, all plain objects a test can edit through Files() and found. SetUp also
 * points the process-wide folders into a temporary directory and TearDown points them back, so
 * derived fixtures must call both.
 */
#pragma once
// The extension-API object of a document with the program's host services, a current profile
// whose support files a test sets, a file search over a map of names, and private folders for
// the INI files, the registry and the program folder.

#include "CFxHostAppServicesImpl.h"
#include "CFxProfileManager.h"
#include "CFxSystemFiles.h"
#include "CFxUtils.h"
#include "FxApiTestFixture.h"
#include "FxPrivateProfile.h"
#include "FxRegistry.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace fxapitest {

// Each path is a public field returned as it stands; a test sets the field and the next read sees
// it.
class FakeSystemFiles : public CFxSystemFiles {
public:
    std::vector<CFxString> GetSupportPaths() const override { return support; }
    std::vector<CFxString> GetDrawingsPaths() const override { return drawings; }
    std::vector<CFxString> GetFontsPaths() const override { return fonts; }
    std::vector<CFxString> GetDriversPath() const override { return drivers; }
    CFxString GetTempPath() const override { return temp; }
    CFxString GetHelpFile() const override { return help; }
    CFxString GetAliasPath() const override { return alias; }
    CFxString GetMenuFile() const override { return menu; }
    void SetSupportPaths(const std::vector<CFxString>& paths) override {
        support = paths;
        // Counts the stores, so a test can tell a store of the same paths from no store at all.
        ++supportStores;
    }

    std::vector<CFxString> support, drawings, fonts, drivers;
    CFxString temp, help, alias, menu;
    int supportStores = 0;
};

// Has system files but no settings and no preferences; both getters return null, so code that
// needs either cannot run against this profile.
class FakeProfile : public CFxProfile {
public:
    CFxString GetName() const override { return CFxString("Probe"); }
    CFxSettings* GetSettings() override { return nullptr; }
    CFxSystemFiles* GetSystemFiles() override { return &files; }
    CFxPreferences* GetPreferences() override { return nullptr; }
    FakeSystemFiles files;
};

class FakeProfileManager : public CFxProfileManager {
public:
    // Clearing hasProfile makes this return null, which plays a program without a current profile.
    CFxProfile* GetCurrentProfile() override { return hasProfile ? &profile : nullptr; }
    FakeProfile profile;
    bool hasProfile = true;
};

class PeripheryServices : public fxinputtest::PrintingServices {
public:
    CFxProfileManager* GetProfileManager() override { return &profiles; }
    OdDbHostAppServices* GetDbHostAppServices() override { return &hostServicesImpl; }
    FakeProfileManager profiles;
    // Held as a static object, so its life is tied to this class and not to a reference count.
    OdStaticRxObject<CFxHostAppServicesImpl> hostServicesImpl;
};

class PeripheryTest : public ApiDocumentTest {
protected:
    void SetUp() override {
        ApiDocumentTest::SetUp();
        // Checked before anything is redirected, because every folder below lies inside this one.
        ASSERT_TRUE(folder.isValid());
        periphery.manager.documents = {document.get()};
        periphery.manager.active = document.get();
        // The map wins over the disk. Otherwise a name is found only if it is absolute and exists,
        // and is returned unchanged; a relative name missing from the map gives an empty string
        // even if such a file lies in the working directory.
        periphery.findFile = [this](const CFxString& name) {
            const QString path = name.toQString();
            if (found.contains(path))
                return CFxString(found.value(path));
            return CFxString(QFileInfo(path).isAbsolute() && QFileInfo::exists(path) ? path : QString());
        };
        SetFxSystemServices(&periphery);
        FxSetPrivateProfileFolder(Path("windows"));
        FxRegistry::SetStorageFolder(Path("registry"));
        // Must be read before the folder is replaced below, since TearDown restores this value.
        savedProgramFolder = CFxUtils::applicationDirPath();
        QDir().mkpath(Path("program"));
        SetApplicationDirPath(CFxString(Path("program")));
    }
    // Undoes SetUp in reverse: the process-wide folders first, then the base services, and the
    // base fixture last, as it still owns the document.
    void TearDown() override {
        SetApplicationDirPath(savedProgramFolder);
        FxRegistry::SetStorageFolder(QString());
        FxSetPrivateProfileFolder(QString());
        SetFxSystemServices(&services);
        ApiDocumentTest::TearDown();
    }

    QString Path(const QString& name) const { return folder.filePath(name); }
    FakeSystemFiles& Files() { return periphery.profiles.profile.files; }
    CFxHostAppServicesImpl& Host() { return periphery.hostServicesImpl; }
    static std::u16string W(const QString& text) { return text.toStdU16String(); }
    static QString Contents(const QString& path) {
        QFile file(path);
        // A file that cannot be opened gives this marker, which keeps it distinct from an empty
        // file.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                              : QStringLiteral("(missing)");
    }
    // Creates the parent folders first. A failed open ends this function but not the test that
    // called it.
    static void Write(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Declared before periphery, so the directory is removed after the services are gone.
    QTemporaryDir folder;
    PeripheryServices periphery;
    // Names the file search finds, beside absolute paths that exist.
    QMap<QString, QString> found;
    CFxString savedProgramFolder;
};

} // namespace fxapitest
