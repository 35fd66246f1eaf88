#include "CFxUIControl.h"

#include "CFxCommandContext.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxSelectionSet.h"
#include "CFxSystemServices.h"
#include "CFxUserIO.h"
#include "OdDbDatabase.h"
#include "OdDbEntity.h"
#include "OdDbLayerTableRecord.h"
#include "OdEditor.h"
#include "OdRxInit.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

namespace {

CFxDocumentManager* CurrentDocumentManager() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetDocumentManager() : nullptr;
}

OdEditor* CurrentEditor() {
    return odIsInitialized() ? odedEditor() : nullptr;
}

} // namespace

CFxUIControl::CFxUIControl(OdDbDatabase* database, bool /*flag*/) : m_database(database) {
    Connect();
}

CFxUIControl::~CFxUIControl() {
    Disconnect();
}

void CFxUIControl::Disconnect() {
    Watch(nullptr);
    ListenToInput(nullptr);
    if (m_documents && m_documents == CurrentDocumentManager())
        m_documents->RemoveReactor(static_cast<OdStaticRxObject<CFxDocumentManagerReactor>*>(this));
    if (m_editor && m_editor == CurrentEditor())
        m_editor->removeReactor(static_cast<OdStaticRxObject<CFxEditorReactor>*>(this));
    m_documents = nullptr;
    m_editor = nullptr;
}

void* CFxUIControl::operator new(std::size_t size) {
    return ::operator new(size);
}

void CFxUIControl::operator delete(void* block) {
    ::operator delete(block);
}

void CFxUIControl::Connect() {
    if (!m_documents && (m_documents = CurrentDocumentManager()))
        m_documents->AddReactor(static_cast<OdStaticRxObject<CFxDocumentManagerReactor>*>(this));
    if (!m_editor && (m_editor = CurrentEditor()))
        m_editor->addReactor(static_cast<OdStaticRxObject<CFxEditorReactor>*>(this));
    WatchActiveDrawing();
}

std::vector<OdDbObjectId> CFxUIControl::GetIdArray() {
    if (!m_watchedIds.empty())
        return m_watchedIds;
    std::vector<OdDbObjectId> ids;
    if (CFxDocument* document = ACTIVE_DOCUMENT())
        if (CFxSelectionSet* set = document->GetFxSelectionSet())
            ids = set->GetIdArray();
    return ids;
}

OdDbDatabase* CFxUIControl::GetFxDatabase() {
    if (m_database)
        return m_database;
    CFxDocument* document = ACTIVE_DOCUMENT();
    return document ? document->GetFxDatabase() : nullptr;
}

void CFxUIControl::SetEnabled(bool enabled) {
    if (QWidget* widget = GetWidget())
        widget->setEnabled(enabled);
}

// A control marked disabled on command is off while the active drawing runs a command; with
// no drawing nothing runs. Other controls are left alone.
void CFxUIControl::UpdateEnabledState() {
    if (!m_disabledOnCommand)
        return;
    CFxDocument* document = ACTIVE_DOCUMENT();
    CFxCommandContext* context = document ? document->GetFxCommandContext() : nullptr;
    SetEnabled(!context || context->IsIdle());
}

bool CFxUIControl::IsWatched(const OdDbObjectId& id) const {
    return std::find(m_watchedIds.begin(), m_watchedIds.end(), id) != m_watchedIds.end();
}

void CFxUIControl::Watch(OdDbDatabase* database) {
    if (database == m_watched)
        return;
    if (m_watched)
        m_watched->removeReactor(static_cast<OdStaticRxObject<CFxDatabaseReactor>*>(this));
    m_watched = database;
    if (m_watched)
        m_watched->addReactor(static_cast<OdStaticRxObject<CFxDatabaseReactor>*>(this));
}

void CFxUIControl::WatchActiveDrawing() {
    CFxDocument* document = ACTIVE_DOCUMENT();
    Watch(m_database ? m_database : document ? document->GetFxDatabase() : nullptr);
    ListenToInput(document);
}

bool CFxUIControl::IsListed(CFxDocument* document) {
    CFxDocumentManager* documents = CurrentDocumentManager();
    if (!documents || !document)
        return false;
    for (int i = 0; i < documents->GetDocumentCount(); ++i)
        if (documents->GetDocument(static_cast<std::uint16_t>(i)) == document)
            return true;
    return false;
}

// Only a document the manager lists is listened to: one that is closing (still active while the
// manager tells of its end) takes its input along. A document that went without notice (a
// manager taken down at shutdown) is not touched.
void CFxUIControl::ListenToInput(CFxDocument* document) {
    CFxUserIO* input = IsListed(document) ? document->GetFxUserIO() : nullptr;
    if (!input)
        document = nullptr;
    if (document == m_inputDocument && input == m_input)
        return;
    auto* reactor = static_cast<OdStaticRxObject<CFxInputContextReactor>*>(this);
    if (m_input && IsListed(m_inputDocument) && m_inputDocument->GetFxUserIO() == m_input)
        m_input->RemoveInputContextReactor(reactor);
    m_inputDocument = document;
    m_input = input;
    if (m_input)
        m_input->AddInputContextReactor(reactor);
}

// The document's user input goes with it: the reactor leaves it first.
void CFxUIControl::DocumentToBeDestroyed(CFxDocument* document) {
    if (document && document == m_inputDocument)
        ListenToInput(nullptr);
}

void CFxUIControl::DocumentDestroyed(CFxDocument*, const CFxString&) {
    WatchActiveDrawing();
    UpdateEnabledState();
    Invalidate();
}

void CFxUIControl::DatabaseAttached(CFxDocument*) {
    WatchActiveDrawing();
    Invalidate();
}

void CFxUIControl::DatabaseDetached(CFxDocument* document) {
    if (document && static_cast<OdDbDatabase*>(document->GetFxDatabase()) == m_watched)
        Watch(nullptr);
    Invalidate();
}

void CFxUIControl::DocumentToBeDeactivated(CFxDocument*) {
    Watch(m_database);
    ListenToInput(nullptr);
}

void CFxUIControl::DocumentActivated(CFxDocument*) {
    WatchActiveDrawing();
    UpdateEnabledState();
    Invalidate();
}

void CFxUIControl::objectModified(const OdDbDatabase*, const OdDbObject* object) {
    if (object && IsWatched(object->objectId()))
        Invalidate();
}

void CFxUIControl::goodbye(const OdDbDatabase* database) {
    if (database == m_watched)
        m_watched = nullptr;
}

void CFxUIControl::BeginQuiescentState(CFxUserIO*) {
    CommandStateChanged();
}

void CFxUIControl::EndQuiescentState(CFxUserIO*) {
    CommandStateChanged();
}

void CFxUIControl::commandWillStart(OdEdCommand*, OdEdCommandContext*) {
    CommandStateChanged();
}

// A command ends while its token is still on the stack; the idle prompt that follows (the
// input's quiescent state) takes the state again.
void CFxUIControl::commandEnded(OdEdCommand*, OdEdCommandContext*) {
    CommandStateChanged();
}

void CFxUIControl::commandCancelled(OdEdCommand*, OdEdCommandContext*) {
    CommandStateChanged();
}

void CFxUIControl::commandFailed(OdEdCommand*, OdEdCommandContext*) {
    CommandStateChanged();
}

// Only controls marked disabled on command follow the command state. A command starts and ends
// and the idle prompt returns many times within one turn of the event loop while a script runs:
// the state is taken once, when the loop next handles its posted events, so that the widgets are
// switched (and their children walked) once per turn instead of twice per command.
void CFxUIControl::CommandStateChanged() {
    if (!m_disabledOnCommand || m_stateUpdatePosted)
        return;
    if (!QCoreApplication::instance()) {
        UpdateEnabledState();
        return;
    }
    if (!m_stateUpdates)
        m_stateUpdates = std::make_unique<QObject>();
    m_stateUpdatePosted = true;
    QMetaObject::invokeMethod(
        m_stateUpdates.get(),
        [this] {
            m_stateUpdatePosted = false;
            UpdateEnabledState();
        },
        Qt::QueuedConnection);
}

void CFxUIControl::Invalidate() {
    m_valid = false;
    if (QWidget* widget = GetWidget())
        widget->update();
}

void CFxUIControl::KeyPressEvent(QWidget* source, QKeyEvent* event, QWidget* commandLine) {
    if (!event || !commandLine || commandLine == source)
        return;
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                   static_cast<ushort>(event->count()));
    QCoreApplication::sendEvent(commandLine, &copy);
}

namespace {

bool OnLockedLayer(const OdDbObjectId& id) {
    const OdDbObjectPtr object = id.openObject();
    if (object.isNull())
        return true;
    const OdDbEntity* entity = dynamic_cast<const OdDbEntity*>(object.get());
    if (!entity)
        return false;
    const OdDbObjectPtr layer = entity->layerId().openObject();
    const OdDbLayerTableRecord* record = dynamic_cast<const OdDbLayerTableRecord*>(layer.get());
    return record && record->isLocked();
}

} // namespace

void CFxUIControl::RemoveOnLockedLayer(std::vector<OdDbObjectId>& ids) {
    ids.erase(std::remove_if(ids.begin(), ids.end(), OnLockedLayer), ids.end());
}
