// An application object with a main window whose command window and status bar
// record what reaches them, the kernel's system-services pointer set, and the
// message hooks reset after each test.
#pragma once

#include "CFxApplication.h"
#include "CFxCommandOutput.h"
#include "CFxMainWindowImpl.h"
#include "CFxScriptedAnswers.h"
#include "CFxStatusBar.h"
#include "CFxSystemServices.h"
#include "FxMessageHooks.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Stands for a document: the tests only pass its address around.
inline CFxDocument* FakeDocument(int& storage) {
    // The cast yields a distinct, non-null address and nothing more. Dereferencing it would read
    // an int as a document, so what a test needs to know about a document has to come from the
    // hooks.
    return reinterpret_cast<CFxDocument*>(&storage);
}

class RecordingCommandWindow : public CFxCommandOutput {
public:
    struct Entry {
        std::string kind; // "output" or "message"
        std::string text;
        CFxDocument* document;
    };

    void WriteOutput(const CFxString& text, CFxDocument* document) override {
        entries.push_back({"output", text.toUtf8(), document});
    }
    void WriteMessage(const CFxString& text, CFxDocument* document) override {
        entries.push_back({"message", text.toUtf8(), document});
    }
    // Answers for calls that name no document. It stays null until a test sets currentDocument.
    CFxDocument* GetCurrentDocument() override { return currentDocument; }

    std::vector<Entry> entries;
    CFxDocument* currentDocument = nullptr;
};

// Percentages go to progress and the other events to calls, so a test can count display updates
// without filtering out start, stop and text entries. Text that is not mode text is neither stored
// nor recorded.
class RecordingStatusBar : public CFxStatusBar {
public:
    void StartProgress(const CFxString& text) override { calls.push_back("start " + text.toUtf8()); }
    void StopProgress() override { calls.push_back("stop"); }
    void SetProgress(double percent) override { progress.push_back(percent); }
    CFxString GetText(bool modeText) override { return modeText ? modeTextValue : CFxString(); }
    void SetText(const CFxString& text, bool modeText) override {
        if (modeText) {
            modeTextValue = text;
            calls.push_back("text " + text.toUtf8());
        }
    }

    std::vector<std::string> calls;
    std::vector<double> progress;
    // Not empty at the start, so a test can tell a restored text from one that was merely cleared.
    CFxString modeTextValue = CFxString(u"Ready");
};

class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be set before the application object exists, because Qt picks its platform plugin
        // during construction. The offscreen plugin needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Static, because Qt requires argv to stay valid for the whole life of the application
        // object.
        static char program[] = "TARVEKQT";
        static char* argv[] = {program, nullptr};
        m_argc = 1;
        app = std::make_unique<CFxApplication>(m_argc, argv);
        SetFxApplication(app.get());
        SetFxSystemServices(&app->GetSystemServices());
    }
    void TearDown() override {
        // Widgets must be gone before the application object, so the window goes first.
        window.reset();
        app.reset();
        SetFxApplication(nullptr);
        SetFxSystemServices(nullptr);
        // A fresh struct drops every hook at once, including lambdas that captured the fixture or
        // a test's locals.
        GetFxMessageHooks() = FxMessageHooks();
        CFxScriptedAnswers::Clear();
    }

    // Creates the main window with the recording command window and status bar.
    void MakeMainWindow() {
        window = std::make_unique<CFxMainWindowImpl>();
        // The window receives addresses of fixture members. TearDown destroys the window before
        // those members go.
        window->SetCommandWindow(&commandWindow);
        window->SetFxStatusBar(&statusBar);
    }

    CFxSystemServicesImpl& Services() { return app->GetSystemServices(); }

    std::unique_ptr<CFxApplication> app;
    std::unique_ptr<CFxMainWindowImpl> window;
    RecordingCommandWindow commandWindow;
    RecordingStatusBar statusBar;

private:
    // A member and not a local of SetUp, since Qt keeps a reference to argc. TearDown destroys the
    // application while this still exists.
    int m_argc = 1;
};
