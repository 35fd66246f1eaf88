#pragma once
// System services for document tests: a document manager over documents the test made, a main
// window whose status bar and palette record what they were asked, and the host services the test
// gives. Every other service answers neutrally.

#include "FakeSystemServices.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "FxFakeDocumentManager.h"
#include "CFxMainFrame.h"
#include "CFxProfileManager.h"
#include "CFxStatusBar.h"
#include "CFxSystemFiles.h"
#include "CFxGeometryClipper.h"
#include "CFxSystemServices.h"
#include "CFxVectorizeDevice.h"
#include "OdError.h"
#include "OdString.h"

#include <algorithm>
#include <string>
#include <vector>

// Records each call as "NAME value" in calls.
class RecordingStatusBar : public CFxStatusBar {
public:
    void StartProgress(const CFxString&) override {}
    void StopProgress() override {}
    void SetProgress(double) override {}
    CFxString GetText(bool) override { return CFxString(); }
    void SetText(const CFxString&, bool) override {}
    void UpdateORTHOButton(bool on) override { Record("ORTHO", on); }
    void UpdatePOLARButton(bool on) override { Record("POLAR", on); }
    void UpdateETRACKButton(bool on) override { Record("ETRACK", on); }
    void UpdateDYNButton(bool on) override { Record("DYN", on); }
    void UpdateESNAPButton(bool on, bool anyMode) override {
        calls.push_back(std::string("ESNAP ") + (on ? "1" : "0") + (anyMode ? "1" : "0"));
    }
    void UpdateModeMacro(CFxDatabase*, const CFxString& name) override {
        calls.push_back("MODEMACRO " + name.toQString().toStdString());
    }

    // The names of the buttons that were updated and the mode-macro refreshes, in order.
    std::vector<std::string> calls;

private:
    void Record(const char* button, bool on) { calls.push_back(std::string(button) + (on ? " 1" : " 0")); }
};

class RecordingMainFrame : public CFxMainFrame {
public:
    CFxStatusBar* GetFxStatusBar() override { return &statusBar; }
    QMainWindow* GetMainWindow() override { return nullptr; }
    void RefreshProperties() override { calls.push_back("RefreshProperties"); }
    void UpdatePickAddButton() override { calls.push_back("UpdatePickAddButton"); }
    void OnLockUIChanged() override { calls.push_back("OnLockUIChanged"); }

    RecordingStatusBar statusBar;
    std::vector<std::string> calls;
};

// A profile whose support files keep only the menu file.
class MenuFileProfile : public CFxProfile, public CFxSystemFiles, public CFxProfileManager {
public:
    CFxString GetMenuFile() const override { return menuFile; }
    void SetMenuFile(const CFxString& file) override { menuFile = file; }

    CFxString GetName() const override { return CFxString("test"); }
    CFxSystemFiles* GetSystemFiles() override { return this; }
    CFxPreferences* GetPreferences() override { return nullptr; }
    CFxSettings* GetSettings() override { return nullptr; }
    CFxProfile* GetCurrentProfile() override { return this; }

    CFxString menuFile = CFxString("before.xml");
};

// The empty services with a document manager, a main window, host services, a profile and the
// printed lines that the editor reactor reaches.
class EditorReactorServices : public FakeSystemServices {
public:
    CFxMainFrame* GetMainFrame() override { return mainFrame; }
    CFxDocumentManager* GetDocumentManager() override { return &manager; }
    CFxHostAppServicesImpl* GetHostAppServices() override { return host; }
    CFxProfileManager* GetProfileManager() override { return profiles; }
    void PrintLine(const CFxString& text, CFxDocument*) override { printedLines.push_back(text.toUtf8()); }

    FxFakeDocumentManager manager;
    std::vector<std::string> printedLines;
    CFxMainFrame* mainFrame = nullptr;
    CFxHostAppServicesImpl* host = nullptr;
    CFxProfileManager* profiles = nullptr;
};
