#pragma once
// Documents of the program with recording stand-ins for the parts the later subsystems make (user
// input, window, extension interface, main selection set), on drawings of the program's database
// class with the SDK running.

#include "CFxAPIPendingOps.h"
#include "CFxKVTDocumentLink.h"
#include "CFxDatabaseImpl.h"
#include "CFxDocumentFrame.h"
#include "CFxDocumentImpl.h"
#include "CFxDocumentOutput.h"
#include "CFxDocumentPartFactories.h"
#include "CFxDrawContext.h"
#include "CFxInputPointManager.h"
#include "CFxSelectionSetImplPrivate.h"
#include "CFxTracker.h"
#include "CFxUserIO.h"
#include "OdDbHostAppServices.h"
#include "OdRxObjectImpl.h"

#include <QEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// One object plays three roles: it is the user input and hands itself out as the input point
// manager and the device reactor, so a test finds everything registered with them in one place.
class FakeUserIO : public CFxUserIO, public CFxInputPointManager, public CFxDeviceReactor {
public:
    // Counting does nothing because the factory returns this object in a unique_ptr, which decides
    // its lifetime.
    void addRef() override {}
    void release() override {}
    OdString getString(const OdString&, int, const OdString&, const OdString&, OdEdInputTracker*) override {
        return OdString();
    }

    void AddTracker(CFxTracker* t) override { trackers.push_back(t); }
    // Drops every entry equal to the pointer, so one removal also undoes a double registration.
    void RemoveTracker(CFxTracker* t) override {
        trackers.erase(std::remove(trackers.begin(), trackers.end(), t), trackers.end());
    }
    void AddInputContextReactor(CFxInputContextReactor* r) override { reactors.push_back(r); }
    void RemoveInputContextReactor(CFxInputContextReactor* r) override {
        reactors.erase(std::remove(reactors.begin(), reactors.end(), r), reactors.end());
    }
    void FireBeginQuiescentState() override {}
    void InvalidateOsnapCache() override { ++osnapInvalidations; }
    int GetInputContextFlags() const override { return flags; }
    void OnLayoutSwitched() override { ++layoutSwitches; }
    void ReleaseInputContexts() override { ++releases; }
    CFxInputPointManager* GetInputPointManager() override { return this; }
    CFxDeviceReactor* GetDeviceReactor() override { return this; }
    CFxKeywordsResolver* GetKeywordsResolver() override { return resolver; }
    const CFxString& GetPrompt() const override { return prompt; }
    bool IsPending() const override { return pending; }
    int GetInputOptions() const override { return inputOptions; }
    bool IsHistoryDisabled() const override { return historyDisabled; }
    CFxUserIOImpl* GetUserIOImpl() override { return nullptr; }
    CFxDocument* GetHitTestDocument() const override { return hitTest; }
    void SetHitTestDocument(CFxDocument* d) override { hitTest = d; }

    std::vector<CFxTracker*> trackers;
    std::vector<CFxInputContextReactor*> reactors;
    int osnapInvalidations = 0;
    int layoutSwitches = 0;
    int releases = 0;
    int flags = 0;
    bool historyDisabled = false;
    CFxKeywordsResolver* resolver = nullptr;
    CFxString prompt;
    bool pending = false;
    int inputOptions = 0;
    CFxDocument* hitTest = nullptr;
};

// A drawing surface of a size the test sets.
class FakeDrawContext : public CFxDrawContext {
public:
    int GetWidth() const override { return width; }
    int GetHeight() const override { return height; }
    int width = 0;
    int height = 0;
};

class FakeFrame : public CFxDocumentFrame {
public:
    FakeFrame() { ++alive; }
    ~FakeFrame() override { --alive; }
    // Deletes at once, so alive has dropped when the call returns and the pointer is dead. The
    // caller must have given up any unique_ptr to the frame first, or it would be deleted twice.
    void ScheduleDeletion() override { delete this; }
    // Shared by all frames and not set back between tests; it counts the frames existing now, not
    // those ever made.
    static inline int alive = 0;
    QWidget* GetWidget() override { return &widget; }
    QWidget* GetViewWidget() override { return &widget; }
    CFxDrawContext* GetDrawContext() override { return &context; }
    CFxView* GetActiveView() override { return nullptr; }
    void* QueryOverallWindow(int) override { return nullptr; }
    void RefreshTitle() override { ++titles; }
    void RefreshStatusBar() override {}
    void SetModelButton(bool) override {}
    // The state is joined to the name: X switched on is stored as X1, switched off as X0.
    void SetStatusToggle(const char* name, bool on) override {
        toggles.push_back(std::string(name) + (on ? "1" : "0"));
    }
    void WriteToCommandWindow(const QString&) override {}

    QWidget widget;
    FakeDrawContext context;
    int titles = 0;
    std::vector<std::string> toggles;
};

class FakeAPI : public CFxAPIPendingOps, public CFxKVTDocumentLink {
public:
    void ClearError() override {}
    void AttachDocument(CFxDocument* d) override { attached = d; }
    void ResetUndoGroup(const CFxString&) override {}
    void ResetUndoGroupAgain() override {}
    void SetEntWalkCursor(const OdDbObjectId& id) override { cursor = id; }
    OdDbObjectId GetEntWalkCursor() const override { return cursor; }
    void FireHooks(int reason, const OdDbObjectId&) override { hooks.push_back(reason); }
    // Only the number is kept; the text that came with it is dropped, as is the integer below.
    int NotifyAppsStr(int message, const char16_t*) override { return Message(message); }
    int NotifyAppsInt(int message, int) override { return Message(message); }
    int LoadLispFileW(const char16_t* file) override { return Record("lisp", file); }
    // Clears the result list first, so a caller never reads an unset pointer, whatever code comes
    // back.
    int EvaluateLispW(const char16_t* expression, kvt_resbufW** result) override {
        *result = nullptr;
        return Record("eval", expression);
    }
    int RelRbW(kvt_resbufW*) override { return 5100; }
    int LoadExtensionW(const char16_t* file) override { return Record("load", file); }
    int UnloadExtensionW(const char16_t* file) override { return Record("unload", file); }
    CFxAPI* GetFxAPI() override { return this; }
    CKVTWrapper* GetKVTWrapper() override { return nullptr; }
    int CmdW(const kvt_resbufW*) override { return cmdResult; }

    int Message(int message) {
        messages.push_back(message);
        return 5100;
    }
    // Records "what file" and answers with the next result.
    int Record(const char* what, const char16_t* text) {
        calls.push_back(std::string(what) + " " + CFxString(text).toUtf8());
        return result;
    }

    std::vector<std::string> calls;
    // Stays in force for every recorded call until a test assigns another value; commands answer
    // with cmdResult instead, so the two can differ in one test.
    int result = 5100;
    int cmdResult = 5100;
    CFxDocument* attached = nullptr;
    OdDbObjectId cursor;
    std::vector<int> hooks;
    std::vector<int> messages;
};

class RecordingOutput : public CFxDocumentOutput {
public:
    void Print(const CFxString& text, CFxDocument*) override { printed.push_back(text.toUtf8()); }
    // The leading newline tells a PrintLine entry from a Print entry in the same list.
    void PrintLine(const CFxString& text, CFxDocument*) override { printed.push_back("\n" + text.toUtf8()); }
    // Takes ownership as posting to a Qt event queue does: the type is kept and the event is
    // deleted, so the poster must not touch it again.
    void PostToMainWindow(QEvent* event) override {
        posted.push_back(event->type());
        delete event;
    }
    QString LogFilePath() override { return QString(); }

    std::vector<std::string> printed;
    std::vector<int> posted;
};

class FxTestDocumentHost : public OdDbHostAppServices {
public:
    // Databases the host creates are of this class, which is what makes the unchecked cast in
    // NewDrawing valid.
    OdRxClass* databaseClass() const override { return CFxDatabaseImpl::desc(); }
};

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    CFxDatabaseImplPtr NewDrawing() {
        OdDbDatabasePtr made = host.createDatabase();
        return CFxDatabaseImplPtr(static_cast<CFxDatabaseImpl*>(made.get()));
    }
    // A document of the manager's kind, with its parts reachable as the fakes.
    CFxDocumentImpl* NewDocument();
    // These casts are not checked. They rely on the installed factories making these types or
    // types derived from them.
    FakeUserIO& UserIO(CFxDocumentImpl* d) { return *static_cast<FakeUserIO*>(d->GetFxUserIO()); }
    FakeAPI& API(CFxDocumentImpl* d) { return *static_cast<FakeAPI*>(d->GetFxAPI()); }
    FakeFrame& Frame(CFxDocumentImpl* d) { return *static_cast<FakeFrame*>(d->DocumentWindow()); }
    // Appends a line to model space and returns its id.
    static OdDbObjectId AddLine(CFxDatabase* db);

    // Declared before documents, so it is destroyed after them.
    OdStaticRxObject<FxTestDocumentHost> host;
    RecordingOutput output;
    std::vector<CFxDocumentPtr> documents;
    std::function<void()> beforeMainSelectionSet;
};
