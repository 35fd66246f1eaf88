/*
 * Turns a key press into a command run: both activation signals of Qt lead to one slot, which
 * checks the definition, picks the drawing and passes the command text on. The text is read from
 * the definition at the press, so a changed command needs no new shortcut. The definition is not
 * owned here, so the UI manager is asked whether it still holds it before the pointer is followed.
 */
#include "CFxShortcut.h"

#include "CFxCommandWindow.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxExpressionParserData.h"
#include "CFxMainWindowImpl.h"
#include "CFxSystemServices.h"
#include "CFxUIContextImpl.h"
#include "CFxUIItemDefinitionImpl.h"
#include "FxShortcutHosts.h"

CFxShortcut::CFxShortcut(CFxUIItemDefinition* definition, const QKeySequence& key, QWidget* parent)
    : QShortcut(key, parent, nullptr, nullptr, Qt::WindowShortcut), m_definition(definition) {
    setObjectName(FxKeyName(key));
    // An ambiguous key still runs its command.
    connect(this, &QShortcut::activated, this, &CFxShortcut::OnShortcut);
    connect(this, &QShortcut::activatedAmbiguously, this, &CFxShortcut::OnShortcut);
}

CFxShortcut::~CFxShortcut() {
    disconnect();
}

QString CFxShortcut::GetCommand() const {
    CFxSystemServices* services = GetFxSystemServices();
    CFxUI* ui = services ? services->GetUI() : nullptr;
    if (!m_definition || !ui || !ui->HoldsItemDefinition(m_definition))
        return QString();
    return m_definition->GetCommand().toQString();
}

void CFxShortcut::OnShortcut() {
    // The definition pointer is a copy: once its group is gone the key runs nothing.
    CFxSystemServices* services = GetFxSystemServices();
    CFxUI* ui = services ? services->GetUI() : nullptr;
    if (!m_definition || !ui || !ui->HoldsItemDefinition(m_definition))
        return;
    CFxDocument* document = ACTIVE_DOCUMENT();
    if (!document && CFxUIItemDefinitionImpl::RequiresDocument(m_definition->GetId()))
        return;
    CFxMainFrame* frame = services->GetMainFrame();
    auto* window = dynamic_cast<CFxMainWindowImpl*>(frame ? frame->GetMainWindow() : nullptr);
    // The command window's drawing replaces the active one even when it is null, so the database
    // test has to come after this step and lets a null document through.
    if (CFxCommandWindow* commandWindow = window ? window->GetCommandWindowWidget() : nullptr)
        document = commandWindow->GetCurrentDocument();
    if (document && !document->GetFxDatabase())
        return;
    const CFxExpressionParserData options;
    CFxUIContextImpl::Run(false, document, options, m_definition->GetCommand());
}
