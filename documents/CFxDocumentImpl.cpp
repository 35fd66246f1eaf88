/*
 * Carries one open drawing from construction to closing. The constructor builds the lasting parts,
 * Initialize hooks them up, and AttachDatabase adds what belongs to one drawing: its reference,
 * reactors, main selection set and display device. DetachDatabase takes these away again, and
 * Uninitialize detaches as part of closing. Between attach and detach the reactor methods turn
 * changes in the drawing and its layouts into modified bits, selection updates, extension hooks
 * and window refreshes. Parts made by factories may be null, so calls through them are guarded. A
 * process-wide list of live documents leads from a drawing back to its document.
 */
#include "CFxDocumentImpl.h"

#include "CFxAPI.h"
#include "CFxCustomEvent.h"
#include "CFxDatabase.h"
#include "CFxDisplayDeviceImpl.h"
#include "CFxDocumentDatabaseEnvironment.h"
#include "CFxDocumentImplClass.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentManagerImpl.h"
#include "CFxDocumentFrame.h"
#include "CFxDocumentOutput.h"
#include "CFxDocumentPartFactories.h"
#include "CFxDrawContext.h"
#include "CFxExtendedRasterPE.h"
#include "CFxGsModel.h"
#include "CFxHistoryCommandStore.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxIncrementalTimerHelper.h"
#include "CFxInputPointManager.h"
#include "CFxScriptEngineImpl.h"
#include "CFxSystemServices.h"
#include "CFxTracker.h"
#include "CFxUserIO.h"
#include "CFxWorkingSelectionSet.h"
#include "CFxAlloc.h"
#include "CFxCommand.h"
#include "FxSaveHistory.h"
#include "OdDbDictionary.h"
#include "OdDbEntity.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbLayoutManager.h"
#include "OdDbRasterImageDef.h"
#include "OdDbSymbolTable.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdDbViewport.h"
#include "OdRxClass.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"

#include <QCoreApplication>
#include <QDir>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace {
// Set only between rxInit and rxUninit, so it also serves both as the test for whether the class
// is registered.
OdRxClass* g_documentClass = nullptr;

// Separate bits, so that they can be combined: a modified viewport ends up as 8 | 1 = 9.
const short kDbmodObjects = 1;
const short kDbmodHeader = 4;
const short kDbmodViewports = 8;

// Plain pointers that hold no reference: the constructor enters a document and the destructor
// removes it. The list is built on first use, so it does not depend on the order in which statics
// are initialised.
std::vector<CFxDocumentImpl*>& liveDocuments() {
    static std::vector<CFxDocumentImpl*> documents;
    return documents;
}

QString tr(const char* text) {
    return QCoreApplication::translate("CFxDocumentImpl", text);
}

// An empty factory gives a null part instead of the exception that calling an empty std::function
// raises. The factories run inside the document's constructor, so they receive a document that is
// not finished yet.
template <class T>
std::unique_ptr<T> make(const std::function<std::unique_ptr<T>(CFxDocument*)>& factory,
                        CFxDocument* document) {
    return factory ? factory(document) : nullptr;
}
} // namespace

OdRxClass* CFxDocumentImpl::desc() {
    return g_documentClass;
}

// Before registration and after rxUninit the answer falls back to the class of the interface, so
// callers are not handed the null held here.
OdRxClass* CFxDocumentImpl::isA() const {
    return g_documentClass ? g_documentClass : CFxDocument::desc();
}

// The pointer is set only after Register returns: if that raises, the class still counts as
// unregistered and rxInit can be called again.
void CFxDocumentImpl::rxInit() {
    if (g_documentClass)
        throw OdError(eExtendedError);
    g_documentClass = CFxDocumentImplClass::Register();
    // From now on drawings learn about their documents from the documents themselves.
    CFxDatabaseEnvironment::Install(CFxDocumentDatabaseEnvironment::Program());
}

void CFxDocumentImpl::rxUninit() {
    if (!g_documentClass)
        throw OdError(eNotInitializedYet);
    // Only the environment installed by rxInit is taken out; another one installed since then
    // stays.
    if (CFxDatabaseEnvironment::Get() == CFxDocumentDatabaseEnvironment::Program())
        CFxDatabaseEnvironment::Install(nullptr);
    OdRxClass* cls = g_documentClass;
    // Cleared before the class is freed, so desc() cannot return a pointer to a dead class.
    g_documentClass = nullptr;
    CFxDocumentImplClass::Unregister(cls);
}

CFxDocumentPtr CFxDocumentImpl::Create() {
    return OdRxObjectImpl<CFxDocumentImpl, CFxDocument>::createObject();
}

// Paired with the operator delete below: a block from odrxAlloc has to go back through odrxFree,
// so the two can only be changed together.
void* CFxDocumentImpl::operator new(std::size_t size) {
    return odrxAlloc(size);
}

void CFxDocumentImpl::operator delete(void* block) {
    odrxFree(block);
}

// Members initialise in their declared order, whatever the order written here. The window is made
// in the body, so its factory already finds the extension interface, user input, LISP kernel, main
// tracker and script engine, but no working selection set yet. The main selection set waits for a
// drawing.
CFxDocumentImpl::CFxDocumentImpl()
    : m_api(make(GetFxDocumentPartFactories().api, this)),
      m_userIO(make(GetFxDocumentPartFactories().userIO, this)), m_lispKernel(this),
      m_mainTracker(make(GetFxDocumentPartFactories().mainTracker, this)) {
    m_displayDevice = nullptr;
    m_scriptEngine = new CFxScriptEngineImpl(this);
    m_window = make(GetFxDocumentPartFactories().window, this);
    m_workingSelectionSet = new CFxWorkingSelectionSet(this);
    if (m_api)
        m_api->AttachDocument(this);
    // Entered last, so a constructor that throws earlier leaves no dangling pointer in the list.
    liveDocuments().push_back(this);
}

CFxDocumentImpl::~CFxDocumentImpl() {
    auto& live = liveDocuments();
    // Removed first, so FindByDatabase cannot return a document that is being taken apart.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    m_lispKernel.StopEngine();
    m_lispKernel.ReleaseEngine();
    m_mainSelectionSet.reset();
    delete m_scriptEngine;
    m_scriptEngine = nullptr;
    delete m_workingSelectionSet;
    m_workingSelectionSet = nullptr;
    fxShrinkAllPools();
    // The window goes before the members it shows: its deletion is queued behind the events
    // pending for it, and those are delivered at once.
    if (CFxDocumentFrame* window = m_window.release())
        window->ScheduleDeletion();
    // The null receiver does not limit this to the window: deletions queued for other objects of
    // the thread can be delivered here too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Reset by hand to fix the order. Left to the implicit destruction, the user input would
    // outlive the LISP kernel, which is declared after it.
    m_mainTracker.reset();
    m_userIO.reset();
    m_api.reset();
}

OdRxObject* CFxDocumentImpl::queryX(const OdRxClass* protocolClass) const {
    auto* self = const_cast<CFxDocumentImpl*>(this);
    auto answer = [self](OdRxObject* object) {
        // Several bases bring their own addRef, so one has to be named. The reference belongs to
        // the caller, who must release it.
        static_cast<CFxDocument*>(self)->addRef();
        return object;
    };
    // The null test matters while the class is unregistered: desc() is null then, and a null query
    // would otherwise match it.
    if (protocolClass && protocolClass == CFxDocumentImpl::desc())
        return answer(static_cast<CFxDocument*>(self));
    if (protocolClass == CFxDocument::desc() || protocolClass == OdRxObject::desc())
        return answer(static_cast<CFxDocument*>(self));
    // The object has several OdRxObject bases at different addresses. Each answer must be the base
    // that fits the class asked for, because the caller casts the result straight to that class.
    if (protocolClass == OdEdCommandContext::desc() || protocolClass == OdDbCommandContext::desc())
        return answer(static_cast<CFxCommandContextImpl*>(self));
    if (protocolClass == OdDbDatabaseReactor::desc() || protocolClass == CFxDatabaseReactor::desc())
        return answer(static_cast<CFxDatabaseReactor*>(self));
    if (protocolClass == OdDbLayoutManagerReactor::desc() || protocolClass == CFxLayoutManagerReactor::desc())
        return answer(static_cast<CFxLayoutManagerReactor*>(self));
    return CFxDocument::queryX(protocolClass);
}

std::size_t CFxDocumentImpl::GetLiveDocumentCount() {
    return liveDocuments().size();
}

// Returns a borrowed pointer. A null drawing is refused at once, and documents without a drawing
// are passed over, so a half-made document is not found.
CFxDocumentImpl* CFxDocumentImpl::FindByDatabase(const OdDbDatabase* db) {
    if (!db)
        return nullptr;
    for (CFxDocumentImpl* document : liveDocuments()) {
        if (document->m_database && static_cast<const OdDbDatabase*>(document->m_database) == db)
            return document;
    }
    return nullptr;
}

// ------------------------------------------------------------------------------------------------
// Parts

CFxView* CFxDocumentImpl::GetActiveFxView() {
    return m_window ? m_window->GetActiveView() : nullptr;
}

CFxSelectionSet* CFxDocumentImpl::GetWorkingSelectionSet() {
    return m_workingSelectionSet;
}

// No member keeps the new set, so it is in the caller's hands. Any nonzero flag counts the same: 1
// and 2 both pass true.
CFxSelectionSet* CFxDocumentImpl::CreateSelectionSet(int flag, bool nested) {
    auto* set = new CFxSelectionSetImplPrivate(this, flag != 0);
    set->SetNestedEntitySelection(nested);
    return set;
}

CFxInputPointManager* CFxDocumentImpl::GetFxInputPointManager() {
    return m_userIO ? m_userIO->GetInputPointManager() : nullptr;
}

CFxHistoryCommandStore* CFxDocumentImpl::GetHistoryCommands() {
    return GetHistoryCommandStore();
}

CFxDrawContext* CFxDocumentImpl::GetOverallWindow() const {
    return m_window ? m_window->GetDrawContext() : nullptr;
}

QWidget* CFxDocumentImpl::GetViewWidget() {
    return m_window ? m_window->GetViewWidget() : nullptr;
}

QWidget* CFxDocumentImpl::GetDocumentWindow() {
    return m_window ? m_window->GetWidget() : nullptr;
}

CFxScriptEngine* CFxDocumentImpl::GetFxScriptEngine() {
    return m_scriptEngine;
}

CKVTWrapper* CFxDocumentImpl::GetKVTWrapper() {
    return m_api ? m_api->GetKVTWrapper() : nullptr;
}

CFxUserIOImpl* CFxDocumentImpl::GetUserIOImpl() {
    return m_userIO ? m_userIO->GetUserIOImpl() : nullptr;
}

void* CFxDocumentImpl::QueryOverallWindow(int query) {
    return m_window ? m_window->QueryOverallWindow(query) : nullptr;
}

OdRxObject* CFxDocumentImpl::baseDatabase() {
    return m_database;
}

bool CFxDocumentImpl::IsScriptActive() const {
    return m_scriptEngine && m_scriptEngine->IsScriptActive();
}

// With several bits in the flag, one match is enough: flags 2 tested against 6 gives true. Without
// user input the answer is false.
bool CFxDocumentImpl::InputContextFlag(int flag) const {
    return m_userIO && (m_userIO->GetInputContextFlags() & flag) != 0;
}

void CFxDocumentImpl::Redraw() {
    if (m_displayDevice)
        m_displayDevice->Redraw();
}

void CFxDocumentImpl::WriteIdlePrompt() {
    CFxDocumentOutput::Get()->PrintLine(CFxDocumentOutput::Get()->CommandLineText() + CFxString(": "), this);
}

// The host services' layout manager; the process-wide one while there are no host services.
OdDbLayoutManager* CFxDocumentImpl::LayoutManager() const {
    CFxHostAppServicesImpl* host = CFxHostAppServicesImpl::Current();
    OdDbLayoutManagerPtr manager = host ? host->layoutManager() : OdDbLayoutManagerPtr();
    // The local smart pointer gives up its reference on return, so the plain pointer is good only
    // as long as the host services keep their manager.
    return manager.isNull() ? odDbLayoutManager() : manager.get();
}

// ------------------------------------------------------------------------------------------------
// Life cycle

void CFxDocumentImpl::Initialize() {
    if (m_userIO && m_mainTracker)
        m_userIO->AddTracker(m_mainTracker.get());
    // Uninitialize asks for the manager again when it removes this reactor, so the host services
    // must still give the same manager then.
    LayoutManager()->addReactor(this);
}

// The caller must hold a reference of its own during the call. If the drawing passed is the one
// already attached, the detach releases the document's reference before AttachSteps takes a new
// one.
void CFxDocumentImpl::AttachDatabase(CFxDatabase* database) {
    CFxIncrementalTimerHelper timer(CFxString("AttachDatabase"));
    // Has to be read before the detach, which clears m_database. It tells whether a drawing is
    // being replaced, not whether there ever was one: after AttachDatabase(nullptr) the next
    // attach sees false and attaches the LISP engine again.
    const bool attachedBefore = m_database != nullptr;
    DetachDatabase();
    // No drawing: the document is left without one.
    if (!database)
        return;
    try {
        AttachSteps(database, attachedBefore);
    } catch (...) {
        // A step that fails leaves the document without a drawing, still usable.
        DetachDatabase();
        throw;
    }
}

void CFxDocumentImpl::AttachSteps(CFxDatabase* database, bool attachedBefore) {
    CFxInputPointManager* points = GetFxInputPointManager();
    // A hit test document that is already set stays.
    if (points && !points->GetHitTestDocument())
        points->SetHitTestDocument(this);
    // The reference and the member come before the steps that can raise, because DetachDatabase
    // does its cleaning up only when m_database is set.
    database->addRef();
    m_database = database;
    database->addReactor(static_cast<CFxDatabaseReactor*>(this));
    if (auto& factory = GetFxDocumentPartFactories().mainSelectionSet)
        m_mainSelectionSet = factory(this);
    if (!attachedBefore)
        m_lispKernel.AttachLispEngine(GetFxAPI());
    // Needed on every attach, since DetachDatabase has set the link's document to null.
    if (m_api)
        m_api->AttachDocument(this);
    if (m_window)
        m_window->RefreshTitle();

    // Kept in the member at once, so a later step that raises leaves the device where
    // DestroyDisplayDevice finds it.
    m_displayDevice = new CFxDisplayDeviceImpl(this);
    if (m_userIO)
        m_displayDevice->AddReactor(m_userIO->GetDeviceReactor());
    m_displayDevice->AddReactor(this);

    LoadTextStyles(database);
    if (CFxGsModel* model = database->GetGsModel())
        model->Prepare();
    InitializeLayout(database->currentLayoutId());

    // A visible view gives the size, otherwise the document window does, and with neither it is 0
    // by 0. A visible view of 800 by 600 in a window of 820 by 640 gives 800 by 600; while the
    // view is hidden the result is 820 by 640.
    QWidget* widget = GetDocumentWindow();
    QWidget* view = GetViewWidget();
    if (view && view->isVisible())
        widget = view;
    m_displayDevice->Update(widget ? widget->width() : 0, widget ? widget->height() : 0, true, true);

    if (m_userIO) {
        m_userIO->AddInputContextReactor(this);
        m_userIO->AddTracker(GetLastPointTracker());
    }
    // Comes after the style and layout steps, so bits they set do not make a fresh drawing look
    // modified. It comes before the listeners are told, so their changes do count.
    database->setDBMOD(0);
    if (CFxDocumentManagerImpl* manager = CFxDocumentManagerImpl::Instance())
        manager->FireDatabaseAttached(this);
    if (m_window && GetFxSystemServices() && GetFxSystemServices()->GetMainFrame())
        m_window->RefreshStatusBar();
    WriteIdlePrompt();
}

// Every text style of the drawing must be a text style record; the graphics system of this
// program reads the styles when it draws, so nothing more is loaded here.
void CFxDocumentImpl::LoadTextStyles(CFxDatabase* database) {
    OdDbSymbolTablePtr table = database->getTextStyleTableId().safeOpenObject();
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
        // A record that cannot be opened raises here, which ends the attach and leaves the
        // document without a drawing.
        OdDbObjectPtr record = it->getRecordId().safeOpenObject();
        OdDbTextStyleTableRecordPtr style = record; // raises OdError_NotThatKindOfClass
        (void)style;
    }
}

void CFxDocumentImpl::InitializeLayout(const OdDbObjectId& layoutId) {
    if (m_displayDevice)
        m_displayDevice->InitializeLayout(layoutId, m_window ? m_window->GetDrawContext() : nullptr);
}

void CFxDocumentImpl::DestroyDisplayDevice() {
    if (!m_displayDevice)
        return;
    // The layout and the reactors go while the device is still whole.
    m_displayDevice->DestroyLayout();
    if (m_userIO)
        m_displayDevice->RemoveReactor(m_userIO->GetDeviceReactor());
    m_displayDevice->RemoveReactor(this);
    CFxDisplayDevice* device = m_displayDevice;
    // Cleared before the delete, so a call such as Redraw arriving during the destruction finds no
    // device.
    m_displayDevice = nullptr;
    delete device;
}

// May be called repeatedly: without a drawing only the main selection set is reset. AttachDatabase
// relies on that, calling it before the steps and again when one fails.
void CFxDocumentImpl::DetachDatabase() {
    if (m_database) {
        // The listeners hear of it first, while the drawing and its display device are still in
        // place.
        if (CFxDocumentManagerImpl* manager = CFxDocumentManagerImpl::Instance())
            manager->FireDatabaseDetached(this);
        if (m_api)
            m_api->AttachDocument(nullptr);
        if (m_userIO)
            m_userIO->RemoveTracker(GetLastPointTracker());
        DestroyDisplayDevice();
        // The draw context comes from the window, which stays, so it must not keep the vectorizer
        // of the device just deleted.
        if (m_window && m_window->GetDrawContext())
            m_window->GetDrawContext()->SetVectorizer(nullptr);
        // The drawing may live on through other references and would otherwise go on notifying
        // this document.
        m_database->removeReactor(static_cast<CFxDatabaseReactor*>(this));
        if (m_userIO) {
            m_userIO->RemoveInputContextReactor(this);
            m_userIO->InvalidateOsnapCache();
            m_userIO->ReleaseInputContexts();
        }
    }
    m_mainSelectionSet.reset();
    CFxDatabase* database = m_database;
    // Cleared before the release: if that was the last reference, nothing called from the dying
    // drawing reaches it through this document.
    m_database = nullptr;
    if (database)
        database->release();
}

void CFxDocumentImpl::Uninitialize() {
    SetRepeatFlag(false);
    LayoutManager()->removeReactor(this);
    if (m_userIO && m_mainTracker)
        m_userIO->RemoveTracker(m_mainTracker.get());
    const QString folder = CFxDocumentOutput::Get()->LogFilePath();
    // The name is joined on without a separator, so the path must end in one: "C:/logs/" gives
    // "C:/logs/history.txt". An empty path means no history file is written.
    if (!folder.isEmpty())
        SaveHistory(ACTIVE_DOCUMENT(),
                    CFxString(QDir::toNativeSeparators(folder + QStringLiteral("history.txt"))));
    ClearHistory();
    try {
        // Without a running SDK there is no command stack, and no group to remove.
        if (OdEdCommandStack* commands = odedRegCmds())
            commands->removeGroup(CFxCommand::GetLISPGroupName(this).toOdString());
    } catch (const OdError&) {
        // The group may be gone already; closing goes on.
    }
    // m_closed is set only afterwards, so IsValid still answers true to the listeners that the
    // detach notifies.
    DetachDatabase();
    m_closed = true;
}

// Entries of another class than an image definition are skipped: they do not hold images, and
// raising for them would abort the deactivation that asked for the unload.
void CFxDocumentImpl::UnloadRasterImages() {
    if (!m_database)
        return;
    OdDbDictionaryPtr named = m_database->getNamedObjectsDictionaryId().safeOpenObject();
    OdDbDictionaryPtr images =
        OdDbDictionary::cast(named->getAt(OdString("ACAD_IMAGE_DICT"), OdDb::kForRead));
    if (!images)
        return;
    for (OdDbDictionaryIteratorPtr it = images->newIterator(); !it->done(); it->next()) {
        OdDbRasterImageDefPtr definition = OdDbRasterImageDef::cast(it->getObject(OdDb::kForWrite));
        if (!definition)
            continue;
        // A definition without the raster extension is left as it is.
        if (CFxExtendedRasterPEPtr extension = CFxExtendedRasterPE::cast(definition.get()))
            extension->ReleaseImage(definition.get());
    }
}

// ------------------------------------------------------------------------------------------------
// Reactors

void CFxDocumentImpl::AddToDBMOD(short bits) {
    if (!m_database)
        return;
    const short dbmod = m_database->getDBMOD();
    // Writes only when a bit is missing: 5 with bits 4 stays untouched, while 1 with bits 8
    // becomes 9.
    if ((dbmod & bits) != bits)
        m_database->setDBMOD(static_cast<short>(dbmod | bits));
}

// Extensions get hook code 4 for a new entity, 1 for a modified and 2 for an erased one. Objects
// that are not entities are passed over.
void CFxDocumentImpl::objectAppended(const OdDbDatabase*, const OdDbObject* object) {
    if (m_api && OdDbEntity::cast(object))
        m_api->FireHooks(4, object->objectId());
}

void CFxDocumentImpl::objectModified(const OdDbDatabase*, const OdDbObject* object) {
    // Erased objects are left to objectErased.
    if (!object || object->isErased())
        return;
    const OdDbObjectId id = object->objectId();
    if (OdDbEntity::cast(object)) {
        if (OdDbViewport::cast(object))
            AddToDBMOD(kDbmodViewports);
        if (m_mainSelectionSet && m_mainSelectionSet->IsMember(id))
            m_mainSelectionSet->Update(id);
        if (m_api) {
            // Moved before the hooks fire, so an extension called by them finds the cursor on the
            // modified entity.
            m_api->SetEntWalkCursor(id);
            m_api->FireHooks(1, id);
        }
    } else if (OdDbLayerTableRecord::cast(object) && m_mainSelectionSet) {
        m_mainSelectionSet->LayerModified(id);
    }
    AddToDBMOD(kDbmodObjects);
    // Goes to the extension interface of the active document, which need not be this one.
    if (CFxAPI* active = FXAPI())
        active->NotifyAppsStr(9, nullptr);
}

void CFxDocumentImpl::objectErased(const OdDbDatabase*, const OdDbObject* object, bool erased) {
    AddToDBMOD(kDbmodObjects);
    // Taking back an erase arrives here with erased false. It marks the drawing as modified but
    // concerns neither hooks nor selection.
    if (!erased || !object || !OdDbEntity::cast(object))
        return;
    const OdDbObjectId id = object->objectId();
    if (m_api) {
        // A cursor left on the erased entity would make the next step of a walk start from it.
        if (m_api->GetEntWalkCursor() == id)
            m_api->SetEntWalkCursor(OdDbObjectId());
        m_api->FireHooks(2, id);
    }
    if (m_mainSelectionSet && m_mainSelectionSet->IsMember(id))
        m_mainSelectionSet->Remove(id);
}

void CFxDocumentImpl::RefreshDrawContext(bool first, bool second) {
    if (m_displayDevice && m_displayDevice->GetDrawContext())
        m_displayDevice->GetDrawContext()->Refresh(first, second);
}

void CFxDocumentImpl::headerSysVarChanged(const OdDbDatabase*, const OdString& name) {
    if (!m_database)
        return;
    // Set for any header variable, also those that have no branch below. The names are compared
    // exactly, in capitals.
    m_database->setDBMOD(static_cast<short>(m_database->getDBMOD() | kDbmodHeader));
    const bool mainWindow = GetFxSystemServices() && GetFxSystemServices()->GetMainFrame();
    const QString var = CFxString(name).toQString();
    if (var == QLatin1String("GRIDMODE")) {
        if (m_window && mainWindow)
            m_window->SetStatusToggle("GRID", m_database->getGRIDMODE());
        RefreshDrawContext(false, false);
        return;
    }
    if (var == QLatin1String("SNAPMODE")) {
        if (m_window)
            m_window->SetStatusToggle("SNAP", m_database->getSNAPMODE());
        return;
    }
    if (var == QLatin1String("CVPORT")) {
        CFxDocumentOutput::Get()->PostToMainWindow(
            new CFxCustomEvent(this, CFxCustomEvent::kSystemVariableChanged));
        if (m_window)
            m_window->RefreshStatusBar();
        RefreshDrawContext(false, false);
    } else if (var == QLatin1String("LWDISPLAY")) {
        if (m_window)
            m_window->SetStatusToggle("LWT", m_database->getLWDISPLAY());
        RefreshDrawContext(false, true);
    } else if (var == QLatin1String("LTSCALE")) {
        // A nonzero REGENMODE refreshes the view at once; with 0 only the message is written.
        if (m_database->getREGENMODE() != 0) {
            CFxDocumentOutput::Get()->Print(CFxString(tr("Rebuilding model.")), this);
            RefreshDrawContext(false, true);
        } else {
            CFxDocumentOutput::Get()->Print(CFxString(tr("Rebuild queued.")), this);
        }
    } else if (var == QLatin1String("TILEMODE")) {
        // The model button is on when the active layout's block is model space.
        if (m_window)
            m_window->SetModelButton(m_database->getActiveLayoutBTRId() == m_database->getModelSpaceId());
    } else if (var == QLatin1String("UCS") || var == QLatin1String("ELEVATION") ||
               var == QLatin1String("SNAPANG") || var == QLatin1String("SNAPSTYL") ||
               var == QLatin1String("SNAPISOPAIR")) {
        // These variables change the frame in which points are found, so cached object snap
        // results no longer hold.
        if (m_userIO)
            m_userIO->InvalidateOsnapCache();
    }
}

void CFxDocumentImpl::BeginQuiescentState(CFxUserIO*) {
    WriteIdlePrompt();
    if (m_window)
        m_window->RefreshAtIdlePrompt(GetFxSystemServices() && GetFxSystemServices()->GetMainFrame());
}

void CFxDocumentImpl::layoutActivated(const OdString&, const OdDbObjectId& layoutId) {
    // The layout manager serves more than one drawing, so layouts of other drawings are filtered
    // out by the database of the id.
    if (!m_database || layoutId.database() != static_cast<OdDbDatabase*>(m_database))
        return;
    if (m_mainSelectionSet)
        m_mainSelectionSet->Clear();
    // First half of a layout change: the old layout goes here, and layoutSwitched sets up the new
    // one.
    if (m_displayDevice)
        m_displayDevice->DestroyLayout();
}

void CFxDocumentImpl::layoutSwitched(const OdString&, const OdDbObjectId& layoutId) {
    if (!m_database || layoutId.database() != static_cast<OdDbDatabase*>(m_database))
        return;
    OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject());
    // An id that does not open as a layout falls back to the drawing's current layout, so the
    // device is not left without one.
    InitializeLayout(layout ? layoutId : m_database->currentLayoutId());
    if (m_userIO)
        m_userIO->OnLayoutSwitched();
}
