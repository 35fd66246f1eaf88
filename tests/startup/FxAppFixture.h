// A fresh application object per test, with the start-up hooks and the kernel's
// system-services pointer reset afterwards.
#pragma once

#include "CFxApplication.h"
#include "CFxScriptedAnswers.h"
#include "CFxSystemServices.h"
#include "FxStartupHooks.h"
#include "../common/FxTempUserFolders.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class FxAppTest : public ::testing::Test {
protected:
    void SetUp() override { qputenv("QT_QPA_PLATFORM", "offscreen"); }
    void TearDown() override {
        app.reset();
        SetFxApplication(nullptr);
        SetFxSystemServices(nullptr);
        GetFxStartupHooks() = FxStartupHooks();
        CFxScriptedAnswers::Clear();
    }

    // Builds the application object from the given arguments (program path added).
    CFxApplication& MakeApp(QStringList args = {}) {
        args.prepend(QStringLiteral("TARVEKQT"));
        for (const QString& arg : args)
            m_storage.push_back(arg.toLocal8Bit());
        m_argv.clear();
        for (QByteArray& bytes : m_storage)
            m_argv.push_back(bytes.data());
        m_argv.push_back(nullptr);
        m_argc = static_cast<int>(args.size());
        app = std::make_unique<CFxApplication>(m_argc, m_argv.data());
        SetFxApplication(app.get());
        return *app;
    }

    std::unique_ptr<CFxApplication> app;

private:
    FxTempUserFolders m_userFolders;
    std::vector<QByteArray> m_storage;
    std::vector<char*> m_argv;
    int m_argc = 0;
};
