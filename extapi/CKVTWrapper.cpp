#include "CKVTWrapper.h"

#include "CDaVIRIKernelImpl.h"
#include "CFxDocument.h"
#include "CFxString.h"

#include "CQuollEngine.h"
#include "CFxCommandContext.h"
#include "CFxDatabase.h"
#include "CFxMainFrame.h"
#include "CFxSystemServices.h"
#include "CFxUnitsFormatter.h"
#include "kvt_resbufW.h"

#include <QMainWindow>
#include <QMdiArea>

void CKVTWrapper::AttachDocument(CFxDocument* document) {
    if (!document)
        m_selectionSets.FreeAll();
    m_document = document;
    ForgetEntNextAnswer();
    if (!document)
        SetEntWalkCursor(OdDbObjectId());
    else
        GetTableUtils().SetDatabase(document->GetFxDatabase());
    WireDialogs(document);
}

CFxDatabase* CKVTWrapper::GetDatabaseIfAny() {
    return m_document ? m_document->GetFxDatabase() : nullptr;
}

CFxUserIO* CKVTWrapper::GetUserIO() {
    return m_document ? m_document->GetFxUserIO() : nullptr;
}

int CKVTWrapper::WorldToUcs(CFxDatabase& drawing, const OdGePoint3d& world, OdGePoint3d& ucs) {
    ucs = world;
    CFxUnitsFormatter* units = drawing.GetUnitsFormatter();
    return units ? units->PointToUCS(ucs, world) : kRtNorm;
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

void CKVTWrapper::ResetUndoGroup() {
    m_undoGroup = false;
    ++m_lispDepth;
}

void CKVTWrapper::ResetUndoGroupAgain() {
    m_undoGroup = false;
    m_lispDepth = m_lispDepth > 0 ? m_lispDepth - 1 : 0;
    std::string owner;
    if (m_lispDepth == 0 && GetEntityMaker().DropExtensionBlock(owner))
        ReportDroppedBlock(owner);
}
