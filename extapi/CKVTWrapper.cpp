#include "CKVTWrapper.h"

#include "CFxDocument.h"

void CKVTWrapper::AttachDocument(CFxDocument* document) {
    m_document = document;
    if (!document)
        m_entWalkCursor = OdDbObjectId();
}

CFxDatabase* CKVTWrapper::GetDatabaseIfAny() const {
    return m_document ? m_document->GetFxDatabase() : nullptr;
}

void CKVTWrapper::FireHooks(int reason, const OdDbObjectId& id) {
    m_hookReason = reason;
    m_hookObject = id;
    struct Clear {
        CKVTWrapper& w;
        ~Clear() {
            w.m_hookReason = 0;
            w.m_hookObject = OdDbObjectId();
        }
    } clear{*this};
    const auto hooks = m_hooks;
    for (const Hook& hook : hooks)
        hook(reason, id);
}

void CKVTWrapper::NotifyAppsStr(int, const char16_t*) {
    ++m_notifications;
}

void CKVTWrapper::NotifyAppsInt(int, short) {
    ++m_notifications;
}
