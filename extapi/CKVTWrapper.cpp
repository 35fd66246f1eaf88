#include "CKVTWrapper.h"

#include "CDaVIRIKernelImpl.h"
#include "CFxDocument.h"
#include "CFxString.h"

#include "CQuollEngine.h"
#include "FxRunCommand.h"
#include "CFxCommandContext.h"
#include "CFxDatabase.h"
#include "CFxMainFrame.h"
#include "CFxSystemServices.h"
#include "kvt_resbufW.h"

#include <QMainWindow>
#include <QMdiArea>

#include <QLocale>
#include <QString>

namespace {

QString Number(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

OdResBufPtr Text(const QString& text) {
    return OdResBuf::newRb(OdResBuf::kRtString, CFxString(text).toOdString());
}

// One record of an extension's chain as an item of the run-command entry; null for a type that
// is no command input.
OdResBufPtr CommandItem(const kvt_resbufW& rb) {
    switch (rb.restype) {
    case 5005:
    case 5023:
        return OdResBuf::newRb(OdResBuf::kRtString, OdString(rb.value.string ? rb.value.string : u""));
    case 5003:
        return Text(QString::number(rb.value.shortValue));
    case 5010:
        return Text(QString::number(rb.value.longValue));
    case 5001:
        return Text(Number(rb.value.real));
    case 5004:
        return Text(Number(rb.value.real) + QLatin1Char('r'));
    case 5002:
        return Text(Number(rb.value.point[0]) + QLatin1Char(',') + Number(rb.value.point[1]));
    case 5009:
        return Text(Number(rb.value.point[0]) + QLatin1Char(',') + Number(rb.value.point[1]) +
                    QLatin1Char(',') + Number(rb.value.point[2]));
    case -5002:
        return OdResBuf::newRb(OdResBuf::kRtCancel);
    default:
        return OdResBufPtr();
    }
}

} // namespace

void CKVTWrapper::AttachDocument(CFxDocument* document) {
    if (!document)
        m_selectionSets.FreeAll();
    m_document = document;
    if (!document)
        SetEntWalkCursor(OdDbObjectId());
    else
        GetTableUtils().SetDatabase(document->GetFxDatabase());
}

CFxDatabase* CKVTWrapper::GetDatabaseIfAny() {
    return m_document ? m_document->GetFxDatabase() : nullptr;
}

CFxUserIO* CKVTWrapper::GetUserIO() {
    return m_document ? m_document->GetFxUserIO() : nullptr;
}

CFxView* CKVTWrapper::GetActiveView() {
    return m_document ? m_document->GetActiveFxView() : nullptr;
}

int CKVTWrapper::GetHandle(kvt_hwnd* mainWindow, kvt_hwnd* documentArea) {
    ClearError();
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    QMainWindow* window = frame ? frame->GetMainWindow() : nullptr;
    if (!mainWindow || !documentArea || !window)
        return kRtError;
    *mainWindow = reinterpret_cast<kvt_hwnd>(window->winId());
    if (QMdiArea* area = frame->GetMdiArea())
        *documentArea = reinterpret_cast<kvt_hwnd>(area->winId());
    return kRtNorm;
}

int CKVTWrapper::ClearUndo() {
    ClearError();
    CFxDatabase* drawing = GetDatabaseIfAny();
    if (!drawing)
        return kRtError;
    drawing->clearUndo();
    return kRtNorm;
}

void CKVTWrapper::StartUndoGroup() {
    CFxCommandContext* context = m_document ? m_document->GetFxCommandContext() : nullptr;
    if (context && context->IsCommandActive())
        return;
    CFxDatabase* drawing = GetDatabaseIfAny();
    if (m_undoGroup || !drawing)
        return;
    m_undoGroup = true;
    drawing->startUndoRecord();
}

int CKVTWrapper::GetHookReason() {
    ClearError();
    return GetDatabaseIfAny() ? m_hookReason : kRtError;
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

int CKVTWrapper::CmdW(const kvt_resbufW* chain) {
    if (!chain)
        return kRtNone;
    OdResBufPtr first, last;
    int count = 0;
    for (const kvt_resbufW* rb = chain; rb; rb = rb->next) {
        if (++count > kMaxCommandItems)
            return kRtError;
        OdResBufPtr item = CommandItem(*rb);
        if (item.isNull())
            return kRtError;
        if (first.isNull())
            first = item;
        else
            last->setNext(item.get());
        last = item;
    }
    const OdResBufPtr result = RunCommandChain(true, m_document, nullptr, first);
    const int type = result.isNull() ? kRtNone : result->restype();
    if (type == kRtCancel)
        return kRtCancel;
    return type == kRtError ? kRtError : kRtNorm;
}
