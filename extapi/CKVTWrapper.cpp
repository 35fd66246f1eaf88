#include "CKVTWrapper.h"

#include "CDaVIRIKernelImpl.h"
#include "CFxDocument.h"
#include "CFxString.h"

#include <QString>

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

int CKVTWrapper::LoadLispFileW(const char16_t* file) {
    // The file name becomes a LISP string: backslashes and quotes are escaped.
    QString name = CFxString(file ? file : u"").toQString();
    name.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    OdResBufPtr result;
    const int status = EvaluateLispW(CFxString(QStringLiteral("(load \"%1\")").arg(name)).c_str(), result);
    return status;
}

int CKVTWrapper::EvaluateLispW(const char16_t* expression, OdResBufPtr& result) {
    CDaVIRIKernelImpl* kernel = m_document ? m_document->GetLISPKernel() : nullptr;
    if (!kernel || !kernel->GetEngine() || !expression)
        return kRtError;
    kernel->Evaluate(CFxString(expression), result, true);
    return !result.isNull() && result->restype() == OdResBuf::kRtError ? kRtError : kRtNorm;
}

int CKVTWrapper::RelRbW(OdResBufPtr& chain) {
    chain = OdResBufPtr();
    return kRtNorm;
}
