/*
 * Fills a toolbar action from a customization definition and sends its click back to that
 * definition's context. The action keeps only a bare pointer, so a click first asks the UI manager
 * whether the definition is still held. The enabled state joins two checks: an idle drawing, for
 * controls disabled on command, and the subclass's own rule in IsAvailable.
 */
#include "CFxUIDefinitionControl.h"

#include "CFxCommandContext.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxHostAppServices.h"
#include "CFxSystemServices.h"
#include "CFxUI.h"
#include "OdDbDatabase.h"

#include <QMainWindow>

// UpdateEnabledState cannot be called from here, since IsAvailable is still pure virtual at this
// stage; a subclass calls it in its own constructor.
CFxUIDefinitionControl::CFxUIDefinitionControl(QMainWindow* window, CFxUIItemDefinition* definition)
    : QWidgetAction(window), m_definition(definition) {
    setData(QVariant::fromValue(qulonglong(reinterpret_cast<quintptr>(definition))));
    if (definition) {
        const QIcon small = definition->GetSmallIcon();
        setIcon(small.isNull() ? definition->GetLargeIcon() : small);
        setText(definition->GetName().toQString());
        setToolTip(definition->GetName().toQString());
        setStatusTip(definition->GetDescription().toQString());
    }
    connect(this, &QAction::triggered, this, &CFxUIDefinitionControl::Run);
}

void CFxUIDefinitionControl::UpdateEnabledState() {
    setEnabled((!IsDisabledOnCommand() || IsActiveDrawingIdle()) && IsAvailable());
}

void CFxUIDefinitionControl::Run() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxUI* ui = services ? services->GetUI() : nullptr;
    // The definition may have gone with a reloaded customization: only a held one runs.
    if (!ui || !ui->HoldsItemDefinition(m_definition))
        return;
    if (CFxUIContext* context = m_definition->GetContext())
        context->Execute(m_definition);
}

// A missing document or command context counts as idle, so a rule that needs a drawing must check
// for one itself.
bool CFxUIDefinitionControl::IsActiveDrawingIdle() {
    CFxDocument* document = ACTIVE_DOCUMENT();
    CFxCommandContext* context = document ? document->GetFxCommandContext() : nullptr;
    return !context || context->IsIdle();
}

OdString CFxUIDefinitionControl::RefEditName() {
    OdDbDatabase* database = GetFxDatabase();
    auto* host = database ? dynamic_cast<CFxHostAppServices*>(database->appServices()) : nullptr;
    return host ? host->getREFEDITNAME() : OdString();
}
