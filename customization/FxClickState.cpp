/*
 * Collects into one value what a click needs to know about the active drawing. FxReadClickState
 * asks the replacement source if one is set and otherwise runs ReadActiveDocument, which lets
 * three helpers each fill their own part of the state. A part that is not available leaves its
 * fields at their defaults, so callers get a usable state in any case. FxClassKeys can also be
 * called on its own, and reports failure by its result instead of throwing the OdError it meets.
 */
#include "FxClickState.h"

#include "CFxCommandContext.h"
#include "CFxCommandOutput.h"
#include "CFxCommandToken.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxKeywordsResolver.h"
#include "CFxMainFrame.h"
#include "CFxSelectionSet.h"
#include "CFxSystemServices.h"
#include "CFxUserIO.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbObjectIterator.h"
#include "OdEdCommand.h"
#include "OdError.h"
#include "OdRxClass.h"

namespace {

// The command flag that lets a command offer its context menu without SHORTCUTMENU bit 4.
constexpr OdInt32 kCommandMenuFlag = 0x10000000;

// The function-local static is built on first use, so a source can be set during static
// initialization of another file. The reference serves both for reading and for replacing the
// source.
std::function<FxClickState()>& Source() {
    static std::function<FxClickState()> source;
    return source;
}

// The name and the flag need a current token with a command, while commandRunning is worked out
// separately. A LISP evaluation without a token therefore gives commandRunning true with an empty
// name.
void ReadCommand(CFxDocument* document, FxClickState& state) {
    CFxCommandContext* context = document->GetFxCommandContext();
    const CFxCommandToken* token = context ? context->GetCurrentCommandToken() : nullptr;
    const OdEdCommand* command = token ? token->GetCommand() : nullptr;
    if (command) {
        state.commandName = CFxString(command->globalName());
        state.commandFlag = (command->flags() & kCommandMenuFlag) != 0;
    }
    state.commandRunning = document->IsCommandActive() || (context && context->IsLISPActive());
}

void ReadSelection(CFxDocument* document, FxClickState& state) {
    CFxSelectionSet* set = document->GetFxSelectionSet();
    if (!set || set->GetTotal() == 0)
        return;
    // When the selected objects have no common class, the ids are still stored, the key list stays
    // empty and classKeysFailed stays false.
    state.selection = set->GetIdArray();
    if (const OdRxClass* common = set->GetCommonBaseClass())
        state.classKeysFailed = !FxClassKeys(common, set->GetFirstObjectId(), state.classKeys);
}

// Both conditions must hold for promptHasKeywords: the prompt was resolved and at least one
// keyword came out. The typed text is read independently, so it is filled even when there is no
// user IO.
void ReadInput(CFxDocument* document, FxClickState& state) {
    if (CFxUserIO* io = document->GetFxUserIO()) {
        std::vector<CFxString> keywords;
        state.promptHasKeywords =
            CFxKeywordsResolver::GetKeywordsFromPrompt(io->GetPrompt(), keywords, true) && !keywords.empty();
    }
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    if (CFxCommandOutput* window = frame ? frame->GetCommandWindow() : nullptr)
        state.typedText = window->GetInputText(document);
}

FxClickState ReadActiveDocument() {
    FxClickState state;
    state.document = ACTIVE_DOCUMENT();
    if (!state.document)
        return state;
    if (CFxHostAppServicesImpl* host = CFxHostAppServicesImpl::Current())
        state.shortcutMenu = host->getSHORTCUTMENU();
    ReadCommand(state.document, state);
    ReadSelection(state.document, state);
    ReadInput(state.document, state);
    return state;
}

} // namespace

FxClickState FxReadClickState() {
    return Source() ? Source()() : ReadActiveDocument();
}

void FxSetClickStateSource(std::function<FxClickState()> source) {
    Source() = std::move(source);
}

// Special keys are worked out from the first object only. For an external reference that has
// attributes and is not named "VNOTE", the result is "ATTBLOCKREF", "XREF", then the class name.
// Other classes get just their name and open no object, and a null class counts as success with no
// keys.
bool FxClassKeys(const OdRxClass* common, const OdDbObjectId& first, std::vector<CFxString>& keys) {
    keys.clear();
    if (!common)
        return true;
    const CFxString className(common->name());
    if (!common->isDerivedFrom(OdDbBlockReference::desc())) {
        keys.push_back(className);
        return true;
    }
    try {
        // safeOpenObject throws when the object cannot be opened, while the cast gives null for an
        // object of another kind. The throw below sends that second case through the same handler.
        OdDbBlockReferencePtr reference = OdDbBlockReference::cast(first.safeOpenObject(OdDb::kForRead));
        if (reference.isNull())
            throw OdError(eNotThatKindOfClass);
        // openObject returns null on failure instead of throwing, so an unreadable block record
        // merely leaves out the "VNOTE" and "XREF" tests.
        OdDbBlockTableRecordPtr block =
            OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject(OdDb::kForRead));
        if (!block.isNull() && block->getName() == OdString("VNOTE"))
            keys.push_back(CFxString("VNOTE"));
        OdDbObjectIteratorPtr attributes = reference->attributeIterator();
        if (!attributes.isNull() && !attributes->done())
            keys.push_back(CFxString("ATTBLOCKREF"));
        if (!block.isNull() && block->isFromExternalReference())
            keys.push_back(CFxString("XREF"));
    } catch (const OdError&) {
        // Replaces the whole list, since keys such as "VNOTE" may have been added before a later
        // call threw.
        keys.assign(1, className);
        return false;
    }
    keys.push_back(className);
    return true;
}
