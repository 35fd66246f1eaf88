/*
 * Answers questions about command activity, command names and the selection by looking up the
 * document behind them. Methods that take a database find its document through one lookup and fall
 * back to false, 0 or an empty string when there is none. The others work from the active
 * document, which need not be the one a caller's database belongs to. The class keeps no state
 * here, so each call reads the document afresh.
 */
#include "CFxDocumentDatabaseEnvironment.h"

#include "CFxDatabase.h"
#include "CFxDocumentImpl.h"
#include "CFxDocumentManager.h"
#include "CFxSelectionSet.h"

namespace {
// What CMDACTIVE sums while a document is not idle.
const short kCommandRuns = 1;
const short kTransparentRuns = 2;
const short kScriptRuns = 4;
const short kLispRuns = 32;

CFxDocumentImpl* documentOf(const OdDbDatabase* db) {
    return CFxDocumentImpl::FindByDatabase(db);
}
} // namespace

bool CFxDocumentDatabaseEnvironment::HasDocument(const OdDbDatabase* db) const {
    return documentOf(db) != nullptr;
}

short CFxDocumentDatabaseEnvironment::CommandActivity(const OdDbDatabase* db) const {
    CFxDocumentImpl* document = documentOf(db);
    // The idle test comes first, so an idle document gives 0 without the separate flags being
    // asked.
    if (!document || document->IsIdle())
        return 0;
    // Each state has its own bit, so they combine without loss: a command run from a script gives
    // 1 | 4 = 5.
    short activity = 0;
    // The qualified name picks this base's version and bypasses any virtual override.
    if (document->CFxCommandContextImpl::IsCommandActive())
        activity |= kCommandRuns;
    if (document->IsTransparentCommandActive())
        activity |= kTransparentRuns;
    if (document->IsScriptActive())
        activity |= kScriptRuns;
    if (document->IsLISPActive())
        activity |= kLispRuns;
    return activity;
}

OdString CFxDocumentDatabaseEnvironment::CommandNames(const OdDbDatabase* db) const {
    CFxDocumentImpl* document = documentOf(db);
    return document ? document->GetCommandNames().toOdString() : OdString();
}

OdString CFxDocumentDatabaseEnvironment::LastCommandLine(const OdDbDatabase* db) const {
    CFxDocumentImpl* document = documentOf(db);
    return document ? document->GetLastCommandLine().toOdString() : OdString();
}

void CFxDocumentDatabaseEnvironment::ClearCommandRepeat(const OdDbDatabase* db) {
    if (CFxDocumentImpl* document = documentOf(db))
        document->SetRepeatFlag(false);
}

bool CFxDocumentDatabaseEnvironment::HasActiveDocument() const {
    return ACTIVE_DOCUMENT() != nullptr;
}

OdDbDatabase* CFxDocumentDatabaseEnvironment::ActiveDocumentDatabase() const {
    CFxDocument* document = ACTIVE_DOCUMENT();
    return document ? document->GetFxDatabase() : nullptr;
}

OdString CFxDocumentDatabaseEnvironment::CurrentCommandName() const {
    CFxDocument* document = ACTIVE_DOCUMENT();
    // An empty name results when any of document, token or command is null.
    const CFxCommandToken* token =
        document ? document->GetFxCommandContext()->GetCurrentCommandToken() : nullptr;
    OdEdCommand* command = token ? token->GetCommand() : nullptr;
    return command ? command->globalName() : OdString();
}

bool CFxDocumentDatabaseEnvironment::SetWorkingSelection(const OdDbDatabase* db,
                                                         const std::vector<OdDbObjectId>& ids) {
    CFxDocumentImpl* document = documentOf(db);
    if (!document)
        return false;
    CFxSelectionSet* set = document->GetWorkingSelectionSet();
    // Clearing first makes the ids replace the old selection; an empty list therefore leaves it
    // empty and still returns true.
    set->Clear();
    for (const OdDbObjectId& id : ids)
        set->Append(id, false);
    return true;
}

bool CFxDocumentDatabaseEnvironment::ClearWorkingSelection(const OdDbDatabase* db) {
    CFxDocumentImpl* document = documentOf(db);
    if (!document)
        return false;
    document->GetWorkingSelectionSet()->Clear();
    return true;
}

CFxDatabaseEnvironment* CFxDocumentDatabaseEnvironment::Program() {
    // Built on the first call and shared by all callers, who must not delete it.
    static CFxDocumentDatabaseEnvironment environment;
    return &environment;
}
