#pragma once
// A drawing with real user input and no window, its queued answers and the recorded command-window
// text: the fixture of the request tests.
#include "../common/FxDatabaseTestEnvironment.h"
#include "CFxDatabaseImpl.h"
#include "CFxDocument.h"
#include "CFxExpressionParser.h"
#include "CFxHistoryCommandStore.h"
#include "CFxInputContextReactor.h"
#include "CFxKeywordsResolver.h"
#include "CFxUserIOImpl.h"
#include "FakeSystemServices.h"
#include "FxFakeDocumentManager.h"
#include "FxKeywords.h"
#include "OdDbHostAppServices.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace fxinputtest {

class DrawingHost : public OdDbHostAppServices {
public:
    OdRxClass* databaseClass() const override { return CFxDatabaseImpl::desc(); }
};

// Records what the input writes to the command window.
class PrintingServices : public FakeSystemServices {
public:
    void Print(const CFxString& text, CFxDocument*) override { printed += text.toUtf8(); }
    void PrintLine(const CFxString& text, CFxDocument*) override { printed += "\n" + text.toUtf8(); }
    CFxDocumentManager* GetDocumentManager() override { return &manager; }
    CFxApplications* GetApplications() override { return applications; }
    CFxHostAppServicesImpl* GetHostAppServices() override { return hostServices; }
    // The button the message box answers with.
    int MessageBox(const CFxString& text, const CFxString&, int flags) override {
        boxText = text.toUtf8();
        boxFlags = flags;
        return boxAnswer;
    }
    std::string printed;
    std::string boxText;
    int boxFlags = -1;
    int boxAnswer = 0;
    FxFakeDocumentManager manager;
    // The add-on application registry; none unless a test sets one.
    CFxApplications* applications = nullptr;
    // The program's host services; none unless a test sets them.
    CFxHostAppServicesImpl* hostServices = nullptr;
};

// A drawing with real user input and no window; the parser holds the queued answers.
class DrawingDocument : public CFxDocument {
public:
    explicit DrawingDocument(CFxDatabase* db) : io(this) {
        m_database = db;
        io.SetParameterParser(&parser);
    }
    void addRef() override {}
    void release() override {}
    CFxAPI* GetFxAPI() override { return api; }
    CFxKVTDocumentLink* GetKVTLink() override { return kvtLink; }
    CFxUserIO* GetFxUserIO() override { return &io; }
    CFxView* GetActiveFxView() override { return activeView; }
    CFxSelectionSet* GetFxSelectionSet() override { return nullptr; }
    CFxSelectionSet* GetWorkingSelectionSet() override { return nullptr; }
    CFxSelectionSet* CreateSelectionSet(int, bool) override { return nullptr; }
    CFxInputPointManager* GetFxInputPointManager() override { return io.GetInputPointManager(); }
    CFxHistoryCommandStore* GetHistoryCommands() override { return &history; }
    CFxString GetHistoryText() override { return CFxString(); }
    void AttachDatabase(CFxDatabase* db) override { m_database = db; }
    QWidget* GetViewWidget() override { return &view; }
    QWidget* GetDocumentWindow() override { return nullptr; }
    CFxScriptEngine* GetFxScriptEngine() override { return nullptr; }
    CFxCommandContext* GetFxCommandContext() override { return nullptr; }
    bool IsEntitySelectionActive() override { return false; }
    bool IsSingleEntitySelectionActive() override { return false; }
    bool IsCrosslineSelectionActive() override { return false; }
    bool IsValid() override { return true; }
    void Redraw() override {}
    void UnloadRasterImages() override {}
    CKVTWrapper* GetKVTWrapper() override { return nullptr; }
    CQuollEngine* GetLISPEngine() override { return lispEngine; }
    CDaVIRIKernelImpl* GetLISPKernel() override { return lispKernel; }
    CFxUserIOImpl* GetUserIOImpl() override { return &io; }
    QWidget* GetOverallWindowWidget() override { return nullptr; }
    void* QueryOverallWindow(int) override { return nullptr; }
    bool IsCommandActive() override { return false; }
    void DetachDatabase() override {}
    void Uninitialize() override {}
    void Initialize() override {}

    // Queues answers: each item one typed line, split into words ("" is an Enter).
    void Queue(std::initializer_list<const char*> lines) {
        for (const char* line : lines)
            parser.SetNextParser(new CFxExpressionParser(nullptr, OdResBuf::newRb(1000, OdString(line))));
    }
    void Queue(OdResBufPtr item) { parser.SetNextParser(new CFxExpressionParser(nullptr, item)); }
    // Queues a line as the command line sends it: typed by the user.
    void QueueTyped(const char* line) {
        CFxExpressionParserData typed;
        typed.Set(CFxExpressionParserData::kUserInput, true);
        parser.SetNextParser(new CFxExpressionParser(nullptr, OdResBuf::newRb(1000, OdString(line)), &typed));
    }

    CFxExpressionParser parser{nullptr, OdResBufPtr()};
    // The drawing view the commands zoom; none unless a test sets one.
    CFxView* activeView = nullptr;
    // The extension-API object and the LISP engine and kernel; none unless a test sets them.
    CFxAPI* api = nullptr;
    CFxKVTDocumentLink* kvtLink = nullptr;
    CQuollEngine* lispEngine = nullptr;
    CDaVIRIKernelImpl* lispKernel = nullptr;
    CFxHistoryCommandStore history;
    CFxUserIOImpl io;
    QWidget view;
};

// Puts the cursor where a test wants it once a request has begun.
class CursorAt : public CFxInputContextReactor {
public:
    void addRef() override {}
    void release() override {}
    void BeginGetPoint(CFxUserIO* io) override { io->GetInputPointManager()->SetPrimaryPoint(cursor, false); }
    void BeginGetCorner(CFxUserIO* io) override {
        io->GetInputPointManager()->SetPrimaryPoint(cursor, false);
    }
    OdGePoint3d cursor;
};

const int kRTNORM = 5100;
const int kRTERROR = -5001;
const int kRTCAN = -5002;
const int kRTKWORD = -5005;

class PointRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetFxSystemServices(&services);
        OdDbDatabasePtr made = host.createDatabase();
        db = CFxDatabaseImplPtr(static_cast<CFxDatabaseImpl*>(made.get()));
        document = std::make_unique<DrawingDocument>(db.get());
        services.manager.documents = {document.get()};
        services.manager.active = document.get();
    }
    void TearDown() override {
        document.reset();
        SetFxSystemServices(nullptr);
    }

    CFxUserIOImpl& io() { return document->io; }
    void Keywords(int options, const char* keywords) {
        CFxKeywordArray array;
        ParseKeywordList(CFxString(keywords), array);
        io().SetKeywords(options, array);
    }
    int GetPoint(OdGePoint3d& result, const OdGePoint3d* defaultPoint = nullptr,
                 const OdGePoint3d* base = nullptr, const CFxString& message = CFxString()) {
        return io().GetPoint(CFxString("Point"), defaultPoint, base, &result, nullptr, message, false,
                             nullptr, nullptr);
    }
    std::string Text() { return io().GetInputText().toUtf8(); }

    OdStaticRxObject<DrawingHost> host;
    PrintingServices services;
    CFxDatabaseImplPtr db;
    std::unique_ptr<DrawingDocument> document;
};

} // namespace fxinputtest
