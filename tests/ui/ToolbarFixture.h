// What the toolbar tests share: the real UI manager filled with groups of the customization model,
// a main window, a status bar and a Tool Matrix that record what they are asked, the host services
// for LOCKUI and the display preferences for the icon size.
#pragma once

#include "CFxCommandWindow.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxMainFrame.h"
#include "CFxMatrixToolbar.h"
#include "CFxMatrixToolbarEntry.h"
#include "CFxPreferencesImpl.h"
#include "CFxProfileManager.h"
#include "CFxStatusBar.h"
#include "CFxUIGroupImpl.h"
#include "CFxUIImpl.h"
#include "FxTestDefinitions.h"
#include "CFxUIToolbarItemImpl.h"
#include "DocumentFixture.h"
#include "FakeSystemServices.h"
#include "FxFakeDocumentManager.h"

#include <QMainWindow>

#include <map>
#include <memory>
#include <string>
#include <vector>

// The progress calls are discarded; only the texts are kept, in the order they arrive.
class RecordingStatusBar : public CFxStatusBar {
public:
    void StartProgress(const CFxString&) override {}
    void StopProgress() override {}
    void SetProgress(double) override {}
    CFxString GetText(bool) override { return CFxString(); }
    // The mode flag is folded into the stored string, so one comparison checks both: the text
    // "Draws a line" with modeText true is kept as "mode:Draws a line", with false as "Draws a
    // line".
    void SetText(const CFxString& text, bool modeText) override {
        texts.push_back((modeText ? "mode:" : "") + text.toUtf8());
    }
    std::vector<std::string> texts;
};

// A Tool Matrix whose entries are a map from UID to shown state.
class TestMatrix : public CFxMatrixToolbar {
public:
    bool IsPointInside(const QPoint&) const override { return inside; }
    void HideDropIndicator() override { ++indicatorHides; }
    bool DragOver(const QPoint&, CFxToolBarImpl*) override {
        ++dragOvers;
        return true;
    }
    bool DropToolbar(const QPoint&, CFxToolBarImpl* toolbar) override {
        dropped.push_back(toolbar);
        return true;
    }
    bool IsToolbarHostVisible() const override { return hostVisible; }
    // Any present UID answers with the same placeholder entry.
    CFxMatrixToolbarEntry* FindToolbar(const CFxString& uid) const override {
        // Presence of the key decides, not its value: a toolbar stored as hidden, with false, is
        // still found, and only RemoveToolbar makes the answer null.
        return entries.count(uid.toUtf8()) > 0 ? Present() : nullptr;
    }
    CFxMatrixToolbarEntry* AddToolbar(CFxUIToolbarItem* item, int) override {
        entries[item->GetUID().toUtf8()] = true;
        return Present();
    }
    // The entry is created on the first request, from const methods too, which is why the member
    // is mutable. The matrix keeps ownership, so the pointer stays valid as long as the matrix
    // lives and callers must not delete it.
    CFxMatrixToolbarEntry* Present() const {
        if (!present)
            present = std::make_unique<CFxMatrixToolbarEntry>(nullptr, false);
        return present.get();
    }
    // Assigning through the map adds an unknown UID, so after this call FindToolbar finds the
    // toolbar even if AddToolbar never ran.
    void ShowToolbar(const CFxString& uid, bool visible) override { entries[uid.toUtf8()] = visible; }
    void RemoveToolbar(const CFxString& uid) override { entries.erase(uid.toUtf8()); }

    bool inside = false;
    bool hostVisible = true;
    int indicatorHides = 0;
    int dragOvers = 0;
    std::vector<CFxToolBarImpl*> dropped;
    std::map<std::string, bool> entries;
    mutable std::unique_ptr<CFxMatrixToolbarEntry> present;
};

// One object plays both the profile and its manager: GetCurrentProfile answers with the object
// itself, or with null once a test clears hasProfile.
class TestProfile : public CFxProfile, public CFxProfileManager {
public:
    CFxString GetName() const override { return CFxString("test"); }
    CFxSystemFiles* GetSystemFiles() override { return systemFiles; }
    CFxPreferences* GetPreferences() override { return &preferences; }
    CFxSettings* GetSettings() override { return nullptr; }
    CFxProfile* GetCurrentProfile() override { return hasProfile ? this : nullptr; }
    CFxString GetUserAppDataFolder(bool) override { return appData; }
    CFxPreferencesImpl preferences;
    CFxString appData;
    CFxSystemFiles* systemFiles = nullptr;
    bool hasProfile = true;
};

// Besides the services this is also the main frame, which GetMainFrame returns unless hasFrame is
// cleared. The raw pointers are borrowed and start as null; a test that sets one to a local object
// must keep that object alive while toolbars may still ask for it.
class ToolbarServices : public FakeSystemServices, public CFxMainFrame {
public:
    CFxDocumentManager* GetDocumentManager() override { return &documents; }
    CFxHostAppServicesImpl* GetHostAppServices() override { return host; }
    CFxProfileManager* GetProfileManager() override { return &profile; }
    CFxMainFrame* GetMainFrame() override { return hasFrame ? this : nullptr; }
    CFxStatusBar* GetFxStatusBar() override { return bar; }
    QMainWindow* GetMainWindow() override { return window; }
    bool IsUIReady() const override { return uiReady; }
    QWidget* GetCommandLine() override { return commandLine; }
    CFxMatrixToolbar* GetMatrixToolbar() override { return matrix; }

    FxFakeDocumentManager documents;
    TestProfile profile;
    CFxHostAppServicesImpl* host = nullptr;
    CFxStatusBar* bar = nullptr;
    QMainWindow* window = nullptr;
    QWidget* commandLine = nullptr;
    CFxMatrixToolbar* matrix = nullptr;
    bool hasFrame = true;
    bool uiReady = true;
};

class ToolbarTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        services.host = &hostServices;
        services.window = &window;
        services.ui = &ui;
        services.bar = &bar;
        // Published only after the pointers above are filled in, so code that looks up the
        // services finds the host, window, manager and status bar at once.
        SetFxSystemServices(&services);
        // Toolbar actions run their definitions through the main window's command window.
        commandWindow = new CFxCommandWindow(false, &window);
    }
    void TearDown() override {
        // A matrix or command line set by a test is a local of the test body and is already
        // destroyed here. Both pointers are cleared before UnloadAll, so that nothing run by the
        // unloading can reach them.
        services.matrix = nullptr;
        services.commandLine = nullptr;
        // Unloading has to happen while the services are still published and the definitions still
        // exist, because the toolbar items point to both kinds of object only by raw pointer or
        // global lookup.
        ui.UnloadAll();
        delete commandWindow;
        SetFxSystemServices(nullptr);
        DocumentTest::TearDown();
    }

    // The group name becomes the first part of the widget's object name: group "Main" with toolbar
    // UID "draw" is found in the window as "Main_draw".
    CFxUIGroupImpl* AddGroup(const char* name) {
        auto* group = new CFxUIGroupImpl(CFxString(name));
        group->SetId(CFxString(name));
        ui.AddGroup(group);
        return group;
    }
    // A toolbar of the group with one command button per name (an empty name: a separator).
    CFxUIToolbarItemImpl* AddToolbar(CFxUIGroupImpl* group, const char* uid,
                                     std::vector<const char*> buttons) {
        auto* toolbar = new CFxUIToolbarItemImpl;
        toolbar->SetUID(CFxString(uid));
        toolbar->SetName(CFxString(uid) + CFxString(" toolbar"));
        for (const char* name : buttons)
            AddButton(toolbar, name);
        group->GetToolbars()->Add(toolbar);
        return toolbar;
    }
    CFxUIToolbarItemImpl* AddButton(CFxUIToolbarItemImpl* toolbar, const char* name) {
        auto* button = new CFxUIToolbarItemImpl;
        // With an empty name the button gets no definition, and the built toolbar shows it as a
        // separator.
        if (*name) {
            // Made by the manager, so that its actions run; run as the system services' macros.
            auto* made = static_cast<CFxUIItemDefinitionImpl*>(
                ui.CreateItemDefinition(CFxString(name), &macroContext));
            // For "LINE" this gives the command "_LINE" and the description "Runs LINE", which the
            // tests meet again as the recorded macro and the status tip.
            made->SetName(CFxString(name));
            made->SetCommand(CFxString("_") + CFxString(name));
            made->SetDescription(CFxString("Runs ") + CFxString(name));
            // The fixture owns the definition and the button only points to it. Growth of the
            // vector moves the unique_ptrs, not the objects, so earlier buttons keep valid
            // pointers.
            definitions.emplace_back(made);
            button->SetDefinition(definitions.back().get());
            button->SetName(CFxString(name));
        }
        toolbar->GetSubItems()->Add(button);
        return button;
    }
    // Only the reference string is set; no definition is made, so nothing is added to the
    // definitions the fixture owns.
    CFxUIToolbarItemImpl* AddFlyout(CFxUIToolbarItemImpl* toolbar, const char* reference) {
        auto* flyout = new CFxUIToolbarItemImpl;
        flyout->SetDefinitionRef(CFxString(reference));
        toolbar->GetSubItems()->Add(flyout);
        return flyout;
    }
    // The drawing is both listed and made active. A test that wants no drawing open again empties
    // the list.
    void OpenDrawing() {
        CFxDocumentImpl* document = NewDocument();
        services.documents.documents.push_back(document);
        services.documents.active = document;
    }

    // Runs a definition's macro as the system services' macro runner.
    struct MacroContext : CFxUIContext {
        explicit MacroContext(ToolbarServices& services) : services(services) {}
        // The macro ends in the services' list of macros, where a test can compare it with the
        // expected command.
        void Execute(CFxUIItemDefinition* definition) override {
            services.RunMacro(definition->GetCommand(), nullptr);
        }
        ToolbarServices& services;
    };

    OdStaticRxObject<CFxHostAppServicesImpl> hostServices;
    // Declared before macroContext, which binds a reference to it. Members are destroyed in
    // reverse order, so the definitions go first, then the manager, then the window; TearDown has
    // unloaded the manager by then.
    ToolbarServices services;
    MacroContext macroContext{services};
    CFxCommandWindow* commandWindow = nullptr;
    RecordingStatusBar bar;
    QMainWindow window;
    CFxUIImpl ui;
    std::vector<std::unique_ptr<CFxUIItemDefinitionImpl>> definitions;
};
