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
    Watch(nullptr, nullptr);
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

void CFxUIControl::UpdateEnabledState() {
    CFxDocument* document = ACTIVE_DOCUMENT();
    if (!document) {
        SetEnabled(false);
        return;
    }
    CFxCommandContext* context = document->GetFxCommandContext();
    SetEnabled(!m_disabledOnCommand || !context || context->IsIdle());
}

bool CFxUIControl::IsWatched(const OdDbObjectId& id) const {
    return std::find(m_watchedIds.begin(), m_watchedIds.end(), id) != m_watchedIds.end();
}

void CFxUIControl::Watch(OdDbDatabase* database, CFxUserIO* userIO) {
    if (database != m_watched) {
        if (m_watched)
            m_watched->removeReactor(static_cast<OdStaticRxObject<CFxDatabaseReactor>*>(this));
        m_watched = database;
        if (m_watched)
            m_watched->addReactor(static_cast<OdStaticRxObject<CFxDatabaseReactor>*>(this));
    }
    if (userIO != m_userIO) {
        if (m_userIO)
            m_userIO->RemoveInputContextReactor(static_cast<OdStaticRxObject<CFxInputContextReactor>*>(this));
        m_userIO = userIO;
        if (m_userIO)
            m_userIO->AddInputContextReactor(static_cast<OdStaticRxObject<CFxInputContextReactor>*>(this));
    }
}

void CFxUIControl::WatchActiveDrawing() {
    CFxDocument* document = ACTIVE_DOCUMENT();
    OdDbDatabase* drawing = document ? document->GetFxDatabase() : nullptr;
    Watch(m_database ? m_database : drawing, document ? document->GetFxUserIO() : nullptr);
}

// The document's input goes with it: the reactor leaves it first.
void CFxUIControl::DocumentToBeDestroyed(CFxDocument* document) {
    if (document && document->GetFxUserIO() == m_userIO)
        Watch(m_watched, nullptr);
    if (document && static_cast<OdDbDatabase*>(document->GetFxDatabase()) == m_watched && !m_database)
        Watch(nullptr, m_userIO);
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
        Watch(nullptr, m_userIO);
    Invalidate();
}

void CFxUIControl::DocumentToBeDeactivated(CFxDocument*) {
    Watch(m_database, nullptr);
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

void CFxUIControl::commandEnded(OdEdCommand*, OdEdCommandContext*) {
    CommandStateChanged();
}

void CFxUIControl::commandCancelled(OdEdCommand*, OdEdCommandContext*) {
    CommandStateChanged();
}

void CFxUIControl::commandFailed(OdEdCommand*, OdEdCommandContext*) {
    CommandStateChanged();
}

// Only controls marked disabled on command follow the command state.
void CFxUIControl::CommandStateChanged() {
    if (m_disabledOnCommand)
        UpdateEnabledState();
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
