// An application object per test whose system services find the command modules in
// the program folder, with the user's folders in a temporary folder. The start-up
// hooks, the absent modules and the kernel's pointers are reset afterwards.
#pragma once

#include "CFxApplication.h"
#include "CFxScriptedAnswers.h"
#include "CFxSystemServices.h"
#include "FxAutomationHooks.h"
#include "FxStartupHooks.h"
#include "OdRxInit.h"
#include "../common/FxTempUserFolders.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

class FxServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        trace.clear();
        messageBoxes.clear();
        OdRxSystemServices::setModuleFolders({OdString(FX_BIN_DIR)});
        // No Kestrum file unless a test puts one there.
        const QString programFolder = m_programFolder.path();
        GetFxStartupHooks().programFolder = [programFolder] { return programFolder; };
        GetFxStartupHooks().serviceTrace = [this](const QString& step) { trace << step; };
        char* argv0 = m_argv0.data();
        m_argv = {argv0, nullptr};
        app = std::make_unique<CFxApplication>(m_argc, m_argv.data());
        SetFxApplication(app.get());
    }
    void TearDown() override {
        while (app && services().GetInitializationCount() > 0)
            services().Uninitialize();
        app.reset();
        SetFxApplication(nullptr);
        SetFxSystemServices(nullptr);
        GetFxStartupHooks() = FxStartupHooks();
        GetFxAutomationHooks() = FxAutomationHooks();
        CFxScriptedAnswers::Clear();
        OdRxSystemServices::clearAbsentModules();
        OdRxSystemServices::setModuleFolders({});
    }

    CFxSystemServicesImpl& services() { return app->GetSystemServices(); }
    void Initialize() { services().Initialize(nullptr, nullptr, nullptr); }
    // Puts a Kestrum module file into the program folder.
    void AddKestrumFile();
    // SavedSystemLanguage of the first profile file that holds one; -1 when none does.
    static int SavedSystemLanguageInProfiles();
    // The texts of the message boxes shown from here on (none is shown for real).
    void RecordMessageBoxes();

    std::unique_ptr<CFxApplication> app;
    QStringList trace;
    QStringList messageBoxes;

private:
    FxTempUserFolders m_userFolders;
    QTemporaryDir m_programFolder;
    QByteArray m_argv0 = "TARVEKQT";
    std::vector<char*> m_argv;
    int m_argc = 1;
};
