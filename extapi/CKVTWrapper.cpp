/*
 * Ties the extension API to one document and groups the drawing changes of a LISP evaluation into
 * undo records. The accessors go through the bound document and answer null without one. An
 * evaluation calls ResetUndoGroup at its start and ResetUndoGroupAgain at its end; between them
 * StartUndoGroup opens a record at the first change. The flag, the record name and the nesting
 * depth carry that state from call to call.
 */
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
    // A detach leaves the table map as it is, since SetDatabase ignores a null database; only the
    // walk cursor is reset.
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
    // A run of calls (entmake in a loop) finds its group already open: nothing to look up.
    if (m_undoGroup)
        return;
    CFxCommandContext* context = m_document ? m_document->GetFxCommandContext() : nullptr;
    // The flag stays false here, so the next change asks again and can still open a record once
    // the command has ended.
    if (context && context->IsCommandActive())
        return;
    CFxDatabase* drawing = GetDatabaseIfAny();
    if (!drawing)
        return;
    m_undoGroup = true;
    if (m_undoGroupName.isEmpty())
        drawing->startUndoRecord();
    else
        drawing->StartUndoRecord(m_undoGroupName);
}

namespace {
// The function an expression calls, as typed: "Fx_Poly2BSpline" for "(Fx_Poly2BSpline e 8)";
// empty for an expression that calls none (a symbol, a quoted list).
CFxString CalledFunction(const CFxString& expression) {
    const QString text = expression.toQString().trimmed();
    if (!text.startsWith(QLatin1Char('(')))
        return CFxString();
    // A quote or bracket ends the name as a blank does: "((lambda ..." stops at once at index 1
    // and gives an empty name.
    static const QString kEnds = QStringLiteral("()\"';");
    int start = 1;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    int end = start;
    while (end < text.size() && !text.at(end).isSpace() && !kEnds.contains(text.at(end)))
        ++end;
    return CFxString(text.mid(start, end - start));
}
} // namespace

void CKVTWrapper::ResetUndoGroup(const CFxString& expression) {
    // Cleared for nested evaluations too, so a change inside one opens a further record, still
    // under the outermost name.
    m_undoGroup = false;
    if (m_lispDepth == 0)
        m_undoGroupName = CalledFunction(expression);
    ++m_lispDepth;
}

void CKVTWrapper::ResetUndoGroupAgain() {
    m_undoGroup = false;
    // Held at 0 because an end may be reported twice: at -1 the next outermost evaluation would
    // fail the depth test and leave its record unnamed.
    m_lispDepth = m_lispDepth > 0 ? m_lispDepth - 1 : 0;
    if (m_lispDepth == 0)
        m_undoGroupName = CFxString();
    std::string owner;
    // The depth is tested first, so a nested evaluation that ends (2 to 1) leaves a block still
    // being defined to the outer one.
    if (m_lispDepth == 0 && GetEntityMaker().DropExtensionBlock(owner))
        ReportDroppedBlock(owner);
}
