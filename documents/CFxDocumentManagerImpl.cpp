/*
 * Starts, opens, activates and closes documents and tells the registered reactors about it. A
 * drawing starts in two phases. NewDocument or OpenDocument has StartDocument make an empty
 * document and run an initialising command chain for it; that command calls the same method again
 * with a record naming the document, and MakeDrawing or ReadDrawing then attaches the drawing and
 * activates it through Finish. StartDocument afterwards removes a document that got no drawing.
 * The list owns the documents, while the active one is a plain pointer that has to be cleared or
 * moved when its document closes.
 */
#include "CFxDocumentManagerImpl.h"

#include "CFxAPI.h"
#include "CFxAuditInfo.h"
#include "CFxDatabase.h"
#include "CFxDatabaseImpl.h"
#include "CFxDocumentImpl.h"
#include "CFxDocumentIterator.h"
#include "CFxDocumentOutput.h"
#include "CFxExpressionParser.h"
#include "CFxExpressionParserData.h"
#include "CFxFileData.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxIO.h"
#include "CFxInputPointManager.h"
#include "CFxPreferences.h"
#include "CFxProfileManager.h"
#include "CFxSystemServices.h"
#include "CFxUserIO.h"
#include "FxCommandLineOwner.h"
#include "FxOpenFailure.h"
#include "FxRunCommand.h"
#include "FxWinProcess.h"
#include "OdDbDictionary.h"
#include "OdDbLayoutManager.h"
#include "OdDbPlotSettings.h"
#include "OdEditorImpl.h"
#include "OdError.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"
#include "OdRxSystemServices.h"
#include "FxRegularFileQt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <set>

namespace {

// The first manager made takes this place; later ones do not replace it, and only its holder
// clears it.
CFxDocumentManagerImpl* g_instance = nullptr;

// kRTNORM and kRTNONE are the two results StartDocument accepts from a command run. The short,
// long and string types tag the items of the command chain.
constexpr int kRTNORM = 5100;
constexpr int kRTNONE = OdResBuf::kRtNone;
constexpr int kRTSHORT = OdResBuf::kRtInt16;
constexpr int kRTLONG = OdResBuf::kRtInt32;
constexpr int kRTSTR = OdResBuf::kRtString;

// Phase 1 puts 42 or 41 into the command chain; phase 2 is recognised by 44 or 43 in the record
// passed back.
constexpr int kNewMode = 42;
constexpr int kOpenMode = 41;
constexpr int kMakeDrawing = 44;
constexpr int kReadDrawing = 43;

// Messages to the loaded extensions.
constexpr int kMessageNewDrawing = 1;
constexpr int kMessageOpening = 2;
constexpr int kMessageOpened = 3;

// The firing depth for the span of one firing, also when a reactor throws: compaction of the
// reactor list needs the depth back at 0 once no firing runs.
class FxFiringDepthScope {
public:
    explicit FxFiringDepthScope(int& depth) : m_depth(depth) { ++m_depth; }
    ~FxFiringDepthScope() { --m_depth; }
    FxFiringDepthScope(const FxFiringDepthScope&) = delete;
    FxFiringDepthScope& operator=(const FxFiringDepthScope&) = delete;

private:
    int& m_depth;
};

// A mode outside this list, such as 33, goes on to the range check in OpenDocument and is refused
// there.
bool IsOpenUiMode(int mode) {
    return mode == 32 || mode == 34 || mode == 35 || mode == 36;
}

OdString Od(const CFxString& text) {
    return text.toOdString();
}

// Links the nodes of the tail themselves, without copying, so both chains share them from then on.
// A null head simply becomes the tail.
void AppendChain(OdResBufPtr& head, const OdResBufPtr& tail) {
    if (tail.isNull())
        return;
    if (head.isNull())
        head = tail;
    else
        head->last()->setNext(tail.get());
}

OdResBufPtr Item(int type, const OdString& text) {
    return OdResBuf::newRb(type, text);
}

OdResBufPtr Item(int type, OdInt32 value) {
    // Short items must carry a 16-bit value, so the number is narrowed; modes such as 42 fit,
    // anything above 32767 would not.
    if (type == kRTSHORT)
        return OdResBuf::newRb(type, static_cast<OdInt16>(value));
    return OdResBuf::newRb(type, value);
}

// Keeps the order given and passes over null items.
OdResBufPtr Chain(std::initializer_list<OdResBufPtr> items) {
    OdResBufPtr head;
    for (const OdResBufPtr& item : items)
        AppendChain(head, item);
    return head;
}

CFxHostAppServicesImpl* Host() {
    return CFxHostAppServicesImpl::Current();
}

// The plain pointer adds no reference: it stays valid only while the caller holds the smart
// pointer passed in. A null drawing, or one of another class, gives null.
CFxDatabase* AsFxDatabase(const OdDbDatabasePtr& db) {
    return db.isNull() ? nullptr : static_cast<CFxDatabase*>(CFxDatabase::cast(db.get()).get());
}

// A variable set for the span of a step, given its old value back also when an exception leaves.
template <class T> class FxValueScope {
public:
    // The old value is copied before the new one is written. Scopes can therefore nest, each
    // putting back what it found.
    FxValueScope(T& variable, T value) : m_variable(variable), m_saved(variable) { m_variable = value; }
    ~FxValueScope() { m_variable = m_saved; }
    FxValueScope(const FxValueScope&) = delete;
    FxValueScope& operator=(const FxValueScope&) = delete;

private:
    T& m_variable;
    T m_saved;
};

QString Tr(const char* text) {
    return QCoreApplication::translate("CFxDatabase", text);
}

} // namespace

// Walks the manager's live list: valid only while no document is made or closed.
class CFxDocumentManagerImpl::Iterator : public CFxDocumentIterator {
public:
    void Attach(const std::vector<CFxDocumentPtr>* documents) { m_documents = documents; }
    // Needs Attach first, since the list pointer is null until then; NewIterator sees to that.
    bool IsDone() override { return m_position >= m_documents->size(); }
    void Next() override {
        if (!IsDone())
            ++m_position;
    }
    CFxDocument* GetDocument() override { return IsDone() ? nullptr : (*m_documents)[m_position].get(); }
    // A document that is not in the list leaves the position at the end, so IsDone is true and
    // GetDocument gives null.
    void Seek(CFxDocument* document) override {
        for (m_position = 0; m_position < m_documents->size(); ++m_position)
            if ((*m_documents)[m_position].get() == document)
                return;
    }
    void Start() override { m_position = 0; }

private:
    const std::vector<CFxDocumentPtr>* m_documents = nullptr;
    std::size_t m_position = 0;
};

CFxDocumentManagerImpl::CFxDocumentManagerImpl() {
    if (!g_instance)
        g_instance = this;
}

CFxDocumentManagerImpl::~CFxDocumentManagerImpl() {
    if (g_instance == this)
        g_instance = nullptr;
    // With the instance and the active pointer cleared first, documents destroyed by the next line
    // find no manager to notify.
    m_active = nullptr;
    m_documents.clear();
}

CFxDocumentManagerImpl* CFxDocumentManagerImpl::Instance() {
    return g_instance;
}

// ------------------------------------------------------------------------------------------------
// Notifications

template <class Call> void CFxDocumentManagerImpl::ForEachReactor(Call call) {
    // Empty slots are squeezed out only when no firing runs: a nested firing that did so would
    // shift the entries under the index of the outer loop.
    if (m_firingDepth == 0)
        m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), nullptr), m_reactors.end());
    FxFiringDepthScope depth(m_firingDepth);
    // The count is fixed before the first call, so a reactor added during the firing is first
    // called by the next one. An index is used because adding may move the vector's storage.
    const std::size_t count = m_reactors.size();
    for (std::size_t i = 0; i < count && i < m_reactors.size(); ++i) {
        // A reactor removed during the firing, also by one called before it, has become null and
        // is passed over.
        if (CFxDocumentManagerReactor* reactor = m_reactors[i])
            call(reactor);
    }
}

void CFxDocumentManagerImpl::FireEvent(CFxDocument* document,
                                       void (CFxDocumentManagerReactor::*notification)(CFxDocument*)) {
    ForEachReactor([&](Reactor* r) { (r->*notification)(document); });
}

void CFxDocumentManagerImpl::FireEvent(CFxDocument* document,
                                       void (CFxDocumentManagerReactor::*notification)(CFxDocument*,
                                                                                       const CFxString&),
                                       const CFxString& fileName) {
    ForEachReactor([&](Reactor* r) { (r->*notification)(document, fileName); });
}

void CFxDocumentManagerImpl::FireEvent(CFxDocument* document,
                                       void (CFxDocumentManagerReactor::*notification)(CFxDocument*,
                                                                                       const CFxString&, int,
                                                                                       int),
                                       const CFxString& fileName, int codePage, int openFlags) {
    ForEachReactor([&](Reactor* r) { (r->*notification)(document, fileName, codePage, openFlags); });
}

void CFxDocumentManagerImpl::FireEvent(void (CFxDocumentManagerReactor::*notification)(bool), int value) {
    ForEachReactor([&](Reactor* r) { (r->*notification)(value != 0); });
}

void CFxDocumentManagerImpl::AddReactor(CFxDocumentManagerReactor* reactor) {
    // Entered once at most, so a reactor that registers twice is still called once for each event
    // and gone after one removal.
    if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
        m_reactors.push_back(reactor);
}

void CFxDocumentManagerImpl::RemoveReactor(CFxDocumentManagerReactor* reactor) {
    // The slot is emptied, not erased, because a firing may be walking the list; a later outermost
    // firing drops it. A reactor that is not in the list changes nothing.
    std::replace(m_reactors.begin(), m_reactors.end(), reactor,
                 static_cast<CFxDocumentManagerReactor*>(nullptr));
}

// ------------------------------------------------------------------------------------------------
// Lookups

std::vector<CFxDocumentPtr>::iterator CFxDocumentManagerImpl::Find(CFxDocument* document) {
    return std::find_if(m_documents.begin(), m_documents.end(),
                        [document](const CFxDocumentPtr& d) { return d.get() == document; });
}

CFxDocument* CFxDocumentManagerImpl::GetDocument(std::uint16_t index) {
    // The index is the place in the list, which shifts when an earlier document closes. The
    // document number used by the next method stays.
    return index < m_documents.size() ? m_documents[index].get() : nullptr;
}

CFxDocument* CFxDocumentManagerImpl::GetDocumentByNumber(std::int16_t number) {
    // The signed number is compared in its unsigned form, so -1 looks for 65535.
    for (const CFxDocumentPtr& d : m_documents)
        if (d->GetFxNumber() == static_cast<std::uint16_t>(number))
            return d.get();
    return nullptr;
}

// A null drawing matches the first document that has none yet, such as one that is still being
// started.
CFxDocument* CFxDocumentManagerImpl::GetDocumentByDatabase(CFxDatabase* database) {
    for (const CFxDocumentPtr& d : m_documents)
        if (d->GetFxDatabase() == database)
            return d.get();
    return nullptr;
}

CFxDocument* CFxDocumentManagerImpl::GetDocumentByFileName(const CFxString& fileName) {
    const QString wanted = fileName.toQString();
    for (const CFxDocumentPtr& d : m_documents) {
        CFxDatabase* db = d->GetFxDatabase();
        // Compares the names as stored, ignoring case. FindOpenFile compares resolved names
        // instead and leaves out new drawings.
        if (db && db->GetFileData()->GetFilename().toQString().compare(wanted, Qt::CaseInsensitive) == 0)
            return d.get();
    }
    return nullptr;
}

std::uint16_t CFxDocumentManagerImpl::GetFreeDocumentNumber() const {
    std::set<std::uint16_t> used;
    for (const CFxDocumentPtr& d : m_documents)
        used.insert(d->GetFxNumber());
    // Takes the smallest number not in use: with 0, 1 and 3 taken it gives 2, and with no
    // documents 0.
    std::uint16_t number = 0;
    while (used.count(number))
        ++number;
    return number;
}

OdSmartPtr<CFxDocumentIterator> CFxDocumentManagerImpl::NewIterator() {
    OdSmartPtr<Iterator> iterator = OdRxObjectImpl<Iterator>::createObject();
    iterator->Attach(&m_documents);
    return OdSmartPtr<CFxDocumentIterator>(iterator.get());
}

// ------------------------------------------------------------------------------------------------
// Resource modules

void CFxDocumentManagerImpl::PushResourceHandle(void* module) {
    // The handles form a stack whose top is the module in force. Without a setter they are only
    // remembered.
    m_resourceHandles.push_back(module);
    if (m_setResourceModule)
        m_setResourceModule(module);
}

void CFxDocumentManagerImpl::PushDefaultResourceHandle() {
    PushResourceHandle(GetModuleHandleW(nullptr));
}

void CFxDocumentManagerImpl::PopResourceHandle() {
    if (m_resourceHandles.empty())
        return;
    m_resourceHandles.pop_back();
    // Puts the module below back in force: after pushing A and B, a pop sets A again. Popping the
    // last handle calls no setter.
    if (!m_resourceHandles.empty() && m_setResourceModule)
        m_setResourceModule(m_resourceHandles.back());
}

// ------------------------------------------------------------------------------------------------
// Activation

void CFxDocumentManagerImpl::MakeActive(CFxDocument* document) {
    // Fired while m_active still names the document left behind; the two later events already see
    // the new one. Deactivating the old document is the caller's part, since CloseDocument has
    // done it before it gets here.
    FireDocumentToBeActivated(document);
    m_active = document;
    // A client's request waiting in the drawing left behind can no longer be answered there.
    FxCommandLineOwner::CancelWaitsOutside(document);
    FireDocumentActivated(document);
    FireDocumentBecameCurrent(document);
}

// Returns the document that was active before, not the new one. Nothing happens for the active
// document itself or for one that is not in the list, null included.
CFxDocument* CFxDocumentManagerImpl::ActivateDocument(CFxDocument* document) {
    CFxDocument* previous = m_active;
    if (document == previous || Find(document) == m_documents.end())
        return previous;
    if (previous)
        FireDocumentToBeDeactivated(previous);
    MakeActive(document);
    // Brings the new document to its idle prompt. ActivateDocumentByWindow changes the active
    // document without this step.
    if (CFxUserIO* io = document->GetFxUserIO())
        io->FireBeginQuiescentState();
    return previous;
}

CFxDocument* CFxDocumentManagerImpl::ActivateDocumentByWindow(QWidget* widget) {
    CFxDocument* previous = m_active;
    if (previous && previous->GetDocumentWindow() == widget)
        return previous;
    const auto found =
        std::find_if(m_documents.begin(), m_documents.end(),
                     [widget](const CFxDocumentPtr& d) { return d->GetDocumentWindow() == widget; });
    if (found == m_documents.end() || found->get() == previous)
        return previous;
    if (previous)
        FireDocumentToBeDeactivated(previous);
    MakeActive(found->get());
    return previous;
}

CFxAPI* CFxDocumentManagerImpl::ActiveApi() const {
    return m_active ? m_active->GetFxAPI() : nullptr;
}

// ------------------------------------------------------------------------------------------------
// Phase 1

CFxDocument* CFxDocumentManagerImpl::NewDocument(const CFxString& templatePath, std::intptr_t unitsOrRecord,
                                                 const OdString& text, const CFxString& fileName) {
    CFxNewDocumentRecord bare;
    const CFxNewDocumentRecord* record = &bare;
    // The argument is either a plain 0 or 1 or the address of a record. A plain value is copied
    // into a local record, with 1 giving mode 1 and units 1, so the code below reads one form
    // only. Anything else is used as an address and must point to a live record.
    if (unitsOrRecord == 0 || unitsOrRecord == 1)
        bare.mode = bare.units = static_cast<std::int32_t>(unitsOrRecord);
    else
        record = reinterpret_cast<const CFxNewDocumentRecord*>(unitsOrRecord);

    if (record->mode == kMakeDrawing)
        return MakeDrawing(templatePath, *record, fileName);
    // Unknown modes are refused before a document is made or a reactor called.
    if (record->mode != 0 && record->mode != 1 && record->mode != 38 && record->mode != 40)
        return nullptr;
    // Document numbers start at 0, so -1 can stand for no active document.
    const int previous = m_active ? m_active->GetFxNumber() : -1;
    OdResBufPtr chain;
    // These modes send four items, a plain new drawing nine. With mode 1 and document 2 active the
    // nine are _.DOCINIT, 42, 2, 0, -1, 1, the text, the file name and the template path.
    if (record->mode == 38 || record->mode == 40)
        chain = Chain({Item(kRTSTR, OdString(u"_.DOCINIT")), Item(kRTSHORT, record->mode),
                       Item(kRTLONG, previous), Item(kRTLONG, 0)});
    else
        chain =
            Chain({Item(kRTSTR, OdString(u"_.DOCINIT")), Item(kRTSHORT, kNewMode), Item(kRTLONG, previous),
                   Item(kRTLONG, 0), Item(kRTLONG, -1), Item(kRTLONG, record->mode), Item(kRTSTR, text),
                   Item(kRTSTR, Od(fileName)), Item(kRTSTR, Od(templatePath))});
    return StartDocument(nullptr, chain, false);
}

CFxDocument* CFxDocumentManagerImpl::OpenDocument(const CFxString& fileName, OdCodePageId* codePage,
                                                  std::intptr_t openFlagsOrRecord, const OdString& password) {
    CFxOpenDocumentRecord bare;
    const CFxOpenDocumentRecord* record = &bare;
    // Same double use as in NewDocument, with 0 to 3 as plain values: 1 gives mode 1 and flags 1.
    // Negative values are taken as addresses too.
    if (openFlagsOrRecord >= 0 && openFlagsOrRecord <= 3)
        bare.mode = bare.flags = static_cast<std::int32_t>(openFlagsOrRecord);
    else
        record = reinterpret_cast<const CFxOpenDocumentRecord*>(openFlagsOrRecord);

    // Handled before the search for an open file, because this call belongs to a document that is
    // already being started.
    if (record->mode == kReadDrawing)
        return ReadDrawing(fileName, codePage, *record, password);
    if (CFxDocument* open = FindOpenFile(fileName))
        return ActivateOpenFile(open, fileName);
    const int previous = m_active ? m_active->GetFxNumber() : -1;
    if (IsOpenUiMode(record->mode)) {
        OdResBufPtr chain = Chain({Item(kRTSTR, OdString(u"_.DOCINIT")), Item(kRTSHORT, record->mode),
                                   Item(kRTLONG, previous), Item(kRTLONG, record->extra)});
        // The name is added only when there is one, so the chain has four or five items.
        if (!fileName.isEmpty())
            AppendChain(chain, Item(kRTSTR, Od(fileName)));
        return StartDocument(&fileName, chain, true);
    }
    if (record->mode < 0 || record->mode > 3)
        return nullptr;
    // -1 tells the command that no code page was given. ReadDrawing reports 0 to the reactors in
    // the same case.
    const OdInt32 page = codePage ? static_cast<OdInt32>(*codePage) : -1;
    OdResBufPtr chain =
        Chain({Item(kRTSTR, OdString(u"_.DOCINIT")), Item(kRTSHORT, kOpenMode), Item(kRTLONG, previous),
               Item(kRTLONG, record->extra), Item(kRTLONG, page), Item(kRTLONG, record->flags),
               Item(kRTSTR, password), Item(kRTSTR, OdString()), Item(kRTSTR, Od(fileName))});
    return StartDocument(&fileName, chain, false);
}

// Puts a start off until the event loop runs again, for a request that comes while another
// document is being initialised. The result is always null, since no document exists yet.
CFxDocument* CFxDocumentManagerImpl::DeferStart(const CFxString* openedFile, const OdResBufPtr& chain) {
    QCoreApplication* app = QCoreApplication::instance();
    // The count goes up before the test, so exactly the permitted number of starts passes and the
    // next is refused. Without an application object there is no event loop to run the start
    // later, so it is refused as well.
    if (++m_startsFromInitialization > kMaxStartsFromInitialization || !app) {
        CFxDocumentOutput::Get()->PrintLine(
            CFxString(Tr("Start-up of a drawing opened %1 drawings in a row; no more are opened.")
                          .arg(kMaxStartsFromInitialization)),
            m_active);
        return nullptr;
    }
    const bool opens = openedFile != nullptr;
    // Copied because the caller's string may be gone when the queued call runs. The captured smart
    // pointer keeps the chain alive in the same way.
    const CFxString file = opens ? *openedFile : CFxString();
    QMetaObject::invokeMethod(
        app,
        [this, opens, file, chain] {
            // Tells StartDocument that this start descends from an initialisation, so the count
            // goes on instead of starting again at 0. Without it, drawings that each open another
            // one would never reach the limit.
            FxValueScope<bool> deferred(m_runningDeferredStart, true);
            StartDocument(opens ? &file : nullptr, chain, false);
        },
        Qt::QueuedConnection);
    return nullptr;
}

CFxDocument* CFxDocumentManagerImpl::FindOpenFile(const CFxString& fileName) {
    // An empty name belongs to no file, so it must not match.
    if (fileName.isEmpty())
        return nullptr;
    const QString wanted = CFxFileData::ResolvedName(fileName);
    for (const CFxDocumentPtr& document : m_documents) {
        CFxDatabase* db = document->GetFxDatabase();
        const CFxFileData* file = db ? db->GetFileData() : nullptr;
        // New drawings are left out: their name does not yet stand for a file they were read from.
        if (file && !file->IsNewFile() && CFxFileData::ResolvedName(file->GetFilename()) == wanted)
            return document.get();
    }
    return nullptr;
}

CFxDocument* CFxDocumentManagerImpl::ActivateOpenFile(CFxDocument* document, const CFxString& fileName) {
    ActivateDocument(document);
    // A line of the history with the prompt after it: an open from a menu runs no command whose
    // end would move the text off the input line.
    CFxUserIO::WriteMessage(
        CFxString(QCoreApplication::translate("CFxDocumentManagerImpl",
                                              "%1 is already open; it is now the current drawing.")
                      .arg(QDir::toNativeSeparators(fileName.toQString()))));
    // A reactor may have made another document active meanwhile; the caller then gets null
    // although the drawing is open.
    return m_active == document ? document : nullptr;
}

// Makes a document, runs the initialising chain in it and judges the outcome. A null result does
// not prove failure: the start may have been deferred, or the drawing may be open while another
// document is active.
CFxDocument* CFxDocumentManagerImpl::StartDocument(const CFxString* openedFile, const OdResBufPtr& chain,
                                                   bool takeOverPendingInput) {
    // A running script opens its drawings one after the other by itself.
    if (m_initializing > 0 && !IsAnyScriptRunning())
        return DeferStart(openedFile, chain);
    // A start from outside any initialisation begins a new count; deferred ones keep adding to the
    // old.
    if (m_initializing == 0 && !m_runningDeferredStart)
        m_startsFromInitialization = 0;
    // This reference keeps the document valid to the end of the method, even if the command run
    // closes it and the list lets it go.
    const CFxDocumentPtr document = CFxDocumentImpl::Create();
    // Fired before the document has its number and its place in the list, so reactors cannot look
    // it up yet.
    FireDocumentCreateStarted(document.get());
    if (openedFile) {
        // Goes through the document that is still active, as the new one has no drawing yet. With
        // no document active, no message is sent.
        if (CFxAPI* api = ActiveApi())
            api->NotifyAppsStr(kMessageOpening, openedFile->toOdString().c_str());
    }
    // Taken before the document joins the list; otherwise its own current number would count as
    // used.
    document->SetFxNumber(GetFreeDocumentNumber());
    m_documents.push_back(document);
    document->Initialize();

    OdResBufPtr run = chain;
    if (takeOverPendingInput) {
        // What a script or macro queued after the opening command goes on in the new drawing.
        CFxInputPointManager* points = m_active ? m_active->GetFxInputPointManager() : nullptr;
        CFxExpressionParser* pending =
            points ? points->GetParameterParser() : CFxExpressionParser::GetStaticExpressionParser();
        // A running script keeps its rest: it follows the drawing that becomes active by itself,
        // also through the closing of this one.
        if (pending && !IsRunningScriptParser(pending)) {
            AppendChain(run, pending->GetBuffer());
            // Emptied after the nodes were linked into the new chain, so the same input does not
            // run a second time in the old drawing.
            pending->SetBuffer(OdResBufPtr());
        }
    }
    const CFxExpressionParserData defaults;
    OdResBufPtr result;
    try {
        // Counts this start as running, so starts requested by its commands are deferred. The old
        // value is back before the handler below runs.
        FxValueScope<int> initializing(m_initializing, m_initializing + 1);
        result = RunCommandChain(true, document.get(), &defaults, run);
    } catch (...) {
        // An exception the command run does not turn into a result (one from a reactor, say)
        // still takes the half-made document away before it goes on to the caller.
        if (!document->GetFxDatabase() && Find(document.get()) != m_documents.end())
            CancelDocumentCreation(document.get());
        throw;
    }
    // No result at all is judged like an error.
    const int type = result.isNull() ? OdResBuf::kRtError : result->restype();
    // The commands may have closed the document themselves; it must not be cancelled and closed a
    // second time.
    const bool listed = Find(document.get()) != m_documents.end();
    // A document left without a drawing (the initialising command missing, or reporting success
    // without calling back) is removed as a failed one is, instead of staying half made. Where
    // input was taken over, the result is that of the last command of that input: a drawing
    // already made stays open when one of those commands fails.
    const bool badResult = type != kRTNORM && type != kRTNONE;
    // With a drawing attached and an error result, the document is closed after a plain open but
    // stays after one that took over input. Without a drawing it goes in both cases.
    const bool failed = !document->GetFxDatabase() || (badResult && !takeOverPendingInput);
    if (failed && listed) {
        CancelDocumentCreation(document.get());
        return nullptr;
    }
    return m_active == document.get() ? document.get() : nullptr;
}

// Reactors hear of the cancelled creation first and then of the usual closing events, since the
// removal runs through CloseDocument.
void CFxDocumentManagerImpl::CancelDocumentCreation(CFxDocument* document) {
    FireDocumentCreateCanceled(document);
    CloseDocument(document);
}

// ------------------------------------------------------------------------------------------------
// Phase 2

CFxDocument* CFxDocumentManagerImpl::MakeDrawing(const CFxString& templatePath,
                                                 const CFxNewDocumentRecord& record,
                                                 const CFxString& fileName) {
    // The empty document made in phase 1. Null returns from here on leave it without a drawing,
    // and StartDocument then removes it.
    CFxDocument* document = record.document;
    CFxHostAppServicesImpl* host = Host();
    if (!document || !host)
        return nullptr;
    // The two values run opposite ways: units 0 gives 1 and units 1 gives 0. Only the low byte
    // counts, so 257 acts as 1. It is used just for the default drawing; a template brings its own
    // setting.
    const auto measurement = static_cast<OdDb::MeasurementValue>(1 - (record.units & 0xFF));
    OdDbDatabasePtr db;
    if (!templatePath.isEmpty()) {
        db = CFxDatabase::LoadFile(templatePath, nullptr, CFxString());
        // Done while the file data still names the template; further down the drawing gets a name
        // of its own.
        if (CFxDatabase* loaded = AsFxDatabase(db))
            loaded->GetFileData()->Lock(false);
    }
    // A template that cannot be read gives a default drawing; the reader has said why.
    if (db.isNull())
        db = host->createDatabase(true, measurement);
    CFxDatabase* drawing = AsFxDatabase(db);
    if (!drawing)
        return nullptr;
    // The host's policy decides, also over the mode stored in a template.
    drawing->setPSTYLEMODE(host->getPSTYLEPOLICY() != 0);
    CFxFileData* file = drawing->GetFileData();
    file->SetFilename(fileName.isEmpty() ? CFxFileData::GetAutoName() : fileName);
    file->SetType(-1);
    file->SetReadOnly(false);
    // CloseDocument then has no file lock to give back, and FindOpenFile does not take the drawing
    // for an open file.
    file->SetNewFile(true);
    document->AttachDatabase(drawing);
    if (auto* impl = dynamic_cast<CFxDatabaseImpl*>(drawing))
        impl->SetTitled(false);
    if (!document->GetFxDatabase())
        return nullptr;
    return Finish(document, kMessageNewDrawing);
}

CFxDocument* CFxDocumentManagerImpl::ReadDrawing(const CFxString& fileName, OdCodePageId* codePage,
                                                 const CFxOpenDocumentRecord& record,
                                                 const OdString& password) {
    CFxDocument* document = record.document;
    if (!document)
        return nullptr;
    // Fired before the file is touched, while the document still has no drawing.
    FireDocumentPreOpen(document, fileName, codePage ? static_cast<int>(*codePage) : 0, record.flags);
    FxTakeOpenRecovery(); // what an earlier read recovered or said is not this open's
    FxTakeOpenNotices();
    const bool readOnly = (record.flags & CFxOpenDocumentRecord::kReadOnly) != 0;
    if (record.flags & CFxOpenDocumentRecord::kRecover) {
        RecoverDrawing(document, fileName, record, password);
    } else {
        const OdDbDatabasePtr db = CFxDatabase::LoadFile(fileName, codePage, CFxString(password));
        if (CFxDatabase* drawing = AsFxDatabase(db)) {
            // A read-only drawing gives its lock back at once, which is why CloseDocument leaves
            // the lock alone for such drawings.
            if (readOnly) {
                drawing->GetFileData()->SetReadOnly(true);
                drawing->GetFileData()->Lock(false);
            }
            document->AttachDatabase(drawing);
        }
    }
    // Covers both ways of reading: an unreadable file attaches nothing, and the null result lets
    // StartDocument cancel the document.
    if (!document->GetFxDatabase())
        return nullptr;
    // Comes before Finish, so reactors and extensions first meet the drawing with its final plot
    // style mode.
    ForceColorDependentPlotStyles(document->GetFxDatabase());
    CFxDocument* opened = Finish(document, kMessageOpened);
    // A drawing recovered from a damaged file says so on its own command line, where the person
    // reads it once it shows; the words stay for the caller of the open.
    const QString recovered = FxLastOpenRecovery();
    CFxSystemServices* services = GetFxSystemServices();
    if (!recovered.isEmpty() && services)
        services->PrintLine(CFxString(recovered).EncodeHTML(), document);
    // What the read said about the drawing (its lock file is no regular file) goes to its own
    // history, where the person looks.
    for (const QString& line : FxTakeOpenNotices())
        if (services)
            services->PrintLine(CFxString(line).EncodeHTML(), document);
    return opened;
}

// Picks a reader by the kind of file and attaches what it recovers. The file data is prepared on
// the side while reading and takes the place of the drawing's own at the end. When nothing is
// recovered, the document stays without a drawing and the caller sees that.
void CFxDocumentManagerImpl::RecoverDrawing(CFxDocument* document, const CFxString& fileName,
                                            const CFxOpenDocumentRecord& record, const OdString& password) {
    CFxFileData prepared;
    prepared.SetFilename(fileName);
    prepared.SetNewFile(false);
    if (record.flags & CFxOpenDocumentRecord::kReadOnly)
        prepared.SetReadOnly(true);
    const QString path = fileName.toQString();
    QString suffix = QFileInfo(path).suffix().toLower();
    static const QRegularExpression known(QStringLiteral("dwg|dxf|dwt|zvk|qcd|shp"));
    QString detected;
    // The content is looked at only when the suffix is unknown: a .bak file that begins with AC is
    // read as dwg. A file detected as dwf has no reader below and gives no drawing.
    if (!known.match(suffix).hasMatch() && DetectFileType(path, detected))
        suffix = detected;

    OdDbDatabasePtr db;
    CFxSystemServices* services = GetFxSystemServices();
    try {
        if (suffix == QLatin1String("dwg") || suffix == QLatin1String("dxf") ||
            suffix == QLatin1String("dwt")) {
            prepared.SetType(suffix == QLatin1String("dxf") ? CFxFileData::kDxf : CFxFileData::kDwg);
            OdRxSystemServices* system = services ? services->GetOdaSystemServices() : odSystemServices();
            CFxHostAppServicesImpl* host = Host();
            // Raised to reach the handler below, so missing services end in the same message as a
            // file that cannot be read.
            if (!system || !host)
                throw OdError(eNotInitializedYet);
            OdStreamBufPtr stream = system->createFile(Od(fileName), Oda::FileAccessMode(0x80000000),
                                                       Oda::FileShareMode(0x40), Oda::kOpenExisting);
            // With AUDITCTL on, the audit log lies beside the drawing, emptied for this recovery.
            CFxString log;
            // Only the last suffix is replaced: plan.v2.dwg gives plan.v2.adt in the same folder.
            // With AUDITCTL at 0 the name stays empty.
            if (host->getAUDITCTL() != 0) {
                const QFileInfo info(path);
                log = CFxString(
                    QDir(info.absolutePath()).filePath(info.completeBaseName() + QStringLiteral(".adt")));
            }
            CFxAuditInfoToFile audit(log);
            // The host services' reader picks the format by the file's suffix; a file whose
            // kind was told by its first bytes goes to the drawing reader of the SDK directly.
            db = detected.isEmpty() ? host->recoverFile(stream, &audit, password)
                                    : host->OdDbHostAppServices::recoverFile(stream, &audit, password);
            if (!db.isNull())
                prepared.SetDwgVersion(db->originalFileVersion());
        } else if (suffix == QLatin1String("zvk") || suffix == QLatin1String("qcd")) {
            prepared.SetType(CFxFileData::kZvk);
            // The starting version stays in the file data when there is no reader to call.
            auto version = static_cast<CFxFileData::ZvkVersion>(14);
            if (CFxIO* io = services ? services->GetIO() : nullptr)
                db = io->ReadZvkFile(fileName, version);
            prepared.SetZvkVersion(version);
        } else if (suffix == QLatin1String("shp")) {
            prepared.SetType(CFxFileData::kDwg);
            if (CFxIO* io = services ? services->GetIO() : nullptr)
                db = io->ReadShpFile(fileName);
        }
    } catch (const OdError&) {
        // Drops whatever was assigned, so the null test below ends the recovery.
        db.release();
        if (services)
            services->MessageBox(CFxString(Tr("Unable to recover drawing file")),
                                 CFxString(Tr("Recover Drawing")), 0);
    }
    CFxDatabase* drawing = AsFxDatabase(db);
    if (!drawing)
        return;
    // The file data is replaced before the attach, because attaching refreshes the window title
    // and the prepared name should be in place by then.
    drawing->closeInput();
    *drawing->GetFileData() = prepared;
    document->AttachDatabase(drawing);
}

// With the open/save preference that forces colour-dependent plot styles, a drawing that uses
// named plot styles loses the style sheets of its layouts and switches to colour-dependent ones.
// Entities carry no plot style names in this drawing model, so there are none to clear.
void CFxDocumentManagerImpl::ForceColorDependentPlotStyles(CFxDatabase* db) {
    // A missing link anywhere on the way to the preference counts as not forced. A true PSTYLEMODE
    // means the drawing already uses colour-dependent styles.
    CFxSystemServices* services = GetFxSystemServices();
    CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    CFxPreferences* preferences = profile ? profile->GetPreferences() : nullptr;
    CFxPreferencesOpenSave* openSave = preferences ? preferences->GetOpenSavePreferences() : nullptr;
    if (!openSave || !openSave->GetForceOpenWithCtbPrintMode() || db->getPSTYLEMODE())
        return;
    // Works in two passes: the names are collected while the dictionary is walked, and the layouts
    // are opened for writing only after the walk has ended.
    std::vector<std::pair<OdDbObjectId, OdString>> styleSheets;
    OdDbDictionaryPtr layouts = OdDbDictionary::cast(db->getLayoutDictionaryId().openObject());
    // A missing layout dictionary gives a null iterator, and the loop does not run.
    for (OdDbDictionaryIteratorPtr it = layouts.isNull() ? OdDbDictionaryIteratorPtr()
                                                         : layouts->newIterator();
         !it.isNull() && !it->done(); it->next()) {
        if (OdDbPlotSettingsPtr settings = OdDbPlotSettings::cast(it->getObject()))
            styleSheets.emplace_back(it->objectId(), settings->getCurrentStyleSheet());
    }
    CFxHostAppServicesImpl* host = Host();
    OdDbPlotSettingsValidator* validator = host ? host->plotSettingsValidator() : nullptr;
    for (const auto& [id, styleSheet] : styleSheets) {
        // A layout without a style sheet has nothing to clear, so it is not opened for writing.
        if (styleSheet.isEmpty() || !validator)
            continue;
        OdDbPlotSettingsPtr settings = OdDbPlotSettings::cast(id.safeOpenObject(OdDb::kForWrite));
        validator->setCurrentStyleSheet(settings.get(), OdString());
    }
    db->setPSTYLEMODE(true);
}

// Needs a document with a drawing, as the file name is read without a test; both callers check
// that first. The previous document is still active when the creation is announced, so the message
// goes through its extension interface, and the first drawing of a session sends none.
CFxDocument* CFxDocumentManagerImpl::Finish(CFxDocument* document, int message) {
    FireDocumentCreated(document);
    if (CFxAPI* api = ActiveApi())
        api->NotifyAppsStr(message,
                           document->GetFxDatabase()->GetFileData()->GetFilename().toOdString().c_str());
    ActivateDocument(document);
    return document;
}

// ------------------------------------------------------------------------------------------------
// Closing

void CFxDocumentManagerImpl::CloseDocument(CFxDocument* document) {
    // The events come in a fixed order: deactivation, the coming destruction, the editor's close,
    // the destruction, then activation of a successor. Reactors may still use the drawing until
    // Uninitialize detaches it.
    if (!document)
        return;
    // Held until the close is done: the list's reference goes on the way.
    const CFxDocumentPtr hold(document);
    // Remembered now, because the reactors called on the way may change the active document.
    const bool wasActive = document == m_active;
    if (wasActive)
        FireDocumentToBeDeactivated(document);
    CFxDatabase* db = document->GetFxDatabase();
    // Read-only and new drawings are left out: the first gave up their lock on opening, the second
    // have no file yet.
    if (db && !db->GetFileData()->IsReadOnly() && !db->GetFileData()->IsNewFile())
        db->LockFile(false);
    // Client requests waiting in this document end while it is still whole and listed.
    FxCommandLineOwner::CancelWaitsIn(document);
    FireDocumentToBeDestroyed(document);
    // Copied now, because Uninitialize may free the drawing while the last event still needs the
    // name.
    const CFxString fileName = db ? db->GetFileData()->GetFilename() : CFxString();
    const auto listed = Find(document);
    if (listed != m_documents.end()) {
        // A document that never got a drawing has none to close: the editor's reactors are
        // not handed a null drawing.
        OdEditorImpl* editor = db ? dynamic_cast<OdEditorImpl*>(odedEditor()) : nullptr;
        if (editor)
            editor->fire_beginClose(db);
        document->Uninitialize();
        // Searched again, because code run by Uninitialize may have changed the list and made the
        // earlier iterator invalid.
        m_documents.erase(Find(document));
    }
    // The pointer is still good here thanks to the reference held above, but the document is
    // closed and has no drawing.
    FireDocumentDestroyed(document, fileName);
    if (wasActive) {
        // Cleared before a successor is chosen, so the reactors are not shown the closed document
        // as the active one. The last document in the list follows: closing an active B in A, B, C
        // activates C.
        m_active = nullptr;
        if (!m_documents.empty())
            MakeActive(m_documents.back().get());
    }
}

void CFxDocumentManagerImpl::CloseAllDocuments() {
    // The last document is looked up afresh each time, since closing changes the list and may
    // activate another document.
    while (!m_documents.empty())
        CloseDocument(m_documents.back().get());
}

// ------------------------------------------------------------------------------------------------
// File types

bool CFxDocumentManagerImpl::DetectFileType(const QString& path, QString& type) {
    // Emptied first, so a false result leaves no old type behind.
    type.clear();
    QFile file(path);
    if (!FxOpenRegularFile(file, QIODevice::ReadOnly))
        return false;
    // The first 100 bytes are enough to tell the kinds apart; an empty file has no type.
    const QByteArray head = file.read(100);
    if (head.isEmpty())
        return false;
    QString kept;
    for (const char byte : head) {
        const QChar c = QChar::fromLatin1(byte);
        // Dropping blanks, line ends and signs joins the text, so a DXF header becomes something
        // like 0SECTION2HEADER9ACADVER.
        if (c.isLetterOrNumber())
            kept.append(c);
    }
    // The order of the tests matters: AC at the very start, as in AC1015, means dwg, while AC
    // further on, as in the header above, means dxf. The wider test must therefore come second.
    // Nothing found leaves the type empty and gives false.
    if (kept.startsWith(QLatin1String("AC"), Qt::CaseInsensitive))
        type = QStringLiteral("dwg");
    else if (kept.contains(QLatin1String("AC"), Qt::CaseInsensitive))
        type = QStringLiteral("dxf");
    else if (kept.startsWith(QLatin1String("DWF"), Qt::CaseInsensitive))
        type = QStringLiteral("dwf");
    else if (kept.contains(QLatin1String("QDAR"), Qt::CaseInsensitive))
        type = QStringLiteral("zvk");
    return !type.isEmpty();
}
