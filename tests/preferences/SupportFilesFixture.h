// A program installed in a temporary folder (its "bin" folder, the default files beside it) and
// a user home of its own, with a profile manager started over the real settings store and real
// host variables: what the support files, aliases, recent files and the version check run in.
#pragma once

#include "../common/FxTempUserFolders.h"
#include "../documents/FakeSystemServices.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxProfileImpl.h"
#include "CFxProfileManagerImpl.h"
#include "CFxUtils.h"
#include "FxHostVariableAccessors.h"
#include "FxUserAppDataFolder.h"
#include "FxXmlSettingsFormat.h"
#include "OdRxObjectImpl.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Builds a small installed program and a user home in temporary folders, then connects a host, a
// profile manager and a services object to the program's global hooks. SetUp writes the files and
// installs the hooks but does not start the manager: a test calls Initialize itself, and may first
// change the files. Current and Files work only between that call and Terminate. TearDown removes
// the services hook while the members it points to still exist.
class SupportFilesFixture : public ::testing::Test {
protected:
    class Services : public FakeSystemServices {
    public:
        CFxHostAppServicesImpl* GetHostAppServices() override { return host; }
        CFxProfileManager* GetProfileManager() override { return profiles; }
        // Neither pointer is owned; both are null until SetUp points them at the fixture's
        // members.
        CFxHostAppServicesImpl* host = nullptr;
        CFxProfileManager* profiles = nullptr;
    };

    void SetUp() override {
        m_savedTmp = qgetenv("TMPDIR");
        QDir().mkpath(Home("tmp"));
        qputenv("TMPDIR", Home("tmp").toLocal8Bit());
        // The default files are found relative to this folder, which is why "Default Files" and
        // "Help" are made beside "bin" and not inside it.
        SetApplicationDirPath(CFxString(Install("bin")));
        QDir().mkpath(Install("bin"));
        WriteVersion("1.2.3");
        // The alias folders cover a language one level deep (german) and one two levels deep
        // (chinese/simplified).
        for (const char* file :
             {"Support/s.txt", "UI/u.txt", "Alias/alias.xml", "Alias/german/alias.xml",
              "Alias/chinese/simplified/alias.xml", "Workspace/w.txt", "Template/standard.dwt",
              "Print Styles/p.txt", "RichLine Styles/r.mln", "Linestyles/l.lin"})
            Write(Install("Default Files/") + file, "x");
        Write(Install("Help/main.chm"), "x");
        Write(Install("Help/german/hilfe.chm"), "x");
        RegisterXmlSettingsFormat();
        InstallHostVariableImpls();
        m_services.host = &m_host;
        m_services.profiles = &m_manager;
        m_manager.SetHostVariables(&m_host);
        // Installed last, once both pointers are filled, so that nobody reaches a null host or
        // manager through it.
        SetFxSystemServices(&m_services);
    }
    void TearDown() override {
        SetFxSystemServices(nullptr);
        SetApplicationDirPath(CFxString());
        qputenv("TMPDIR", m_savedTmp);
    }

    QString Install(const QString& name) const { return m_install.filePath(name); }
    QString Home(const QString& name) const { return m_home.Path() + "/" + name; }
    // The per-user folder of the installed version.
    QString AppData(const QString& name = QString()) const {
        // The version is the one SetUp writes; after WriteVersion with another number this still
        // names the 1.2.3 folder.
        const QString folder = AppDataBaseFolder() + "/" + QCoreApplication::applicationName() + "/1.2.3";
        return name.isEmpty() ? folder : folder + "/" + name;
    }
    void WriteVersion(const char* version) {
        Write(Install("Default Files/version.xml"),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings><group name=\"Product\">"
                         "<setting name=\"version\" type=\"QString\" value=\"") +
                  version + "\"/></group></settings>\n");
    }
    // Replaces an existing file, and makes missing parent folders first because QFile does not.
    static void Write(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }
    static QString Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Dereferences the current profile, so a null one, as after Terminate, must not get here.
    CFxProfileImpl& Current() { return *static_cast<CFxProfileImpl*>(m_manager.GetCurrentProfile()); }
    CFxSystemFilesImpl& Files() { return Current().GetSystemFilesImpl(); }

    FxTempUserFolders m_home;
    QTemporaryDir m_install;
    QByteArray m_savedTmp;
    // Declared before the manager, which is given its address, so that it is destroyed after it.
    OdStaticRxObject<CFxHostAppServicesImpl> m_host;
    CFxProfileManagerImpl m_manager;
    Services m_services;
};
