/*
 * Turns a command definition into a macro string with parser options and sends both to a
 * replaceable runner. Execute filters out definitions that cannot run, then adds typed text in
 * front or an embedded file name behind, and ends in Run. The OLE source and the runner are
 * process-wide, shared by all instances through two static holders.
 */
#include "CFxUIContextImpl.h"

#include "CFxCommandLine.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxExpressionParserData.h"
#include "CFxFileData.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxMainFrame.h"
#include "CFxOleServer.h"
#include "CFxSystemServices.h"
#include "CFxUIItemDefinitionImpl.h"
#include "FxRunCommand.h"

namespace {

// A static inside a function is built on first use, so the setter works even during the start-up
// of other static objects.
CFxUIContextImpl::OleServerSource& OleServerSourceHolder() {
    static CFxUIContextImpl::OleServerSource source;
    return source;
}

CFxUIContextImpl::CommandRunner& CommandRunnerHolder() {
    static CFxUIContextImpl::CommandRunner runner;
    return runner;
}

constexpr short kMenuEchoSuppressOutput = 2;

// The command line's typed but not yet entered text.
CFxString TypedText() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    // A missing frame passes null through qobject_cast, which returns null, and the typed text is
    // then empty.
    auto* line = qobject_cast<CFxCommandLine*>(frame ? frame->GetCommandLine() : nullptr);
    return line ? CFxString(line->CurrentInputText()) : CFxString();
}

// The backing file of the drawing when an OLE container embeds it; empty otherwise.
CFxString EmbeddedFileName(CFxDocument* document) {
    const auto& source = OleServerSourceHolder();
    // Calling an empty std::function throws, hence the test before the call.
    CFxOleServer* server = source ? source() : nullptr;
    CFxDatabase* database = document ? document->GetFxDatabase() : nullptr;
    if (!server || !database || !server->HasObjects())
        return CFxString();
    CFxOleServedObject* object = server->FindObject(database);
    return object ? object->GetFileName() : CFxString();
}

// A save of an embedded drawing is given the backing file, so that it asks nothing. A drawing
// without a database counts as saved.
bool AppendEmbeddedFile(const CFxString& id, CFxDocument* document, CFxString& macro) {
    const bool saveAs = id.compareA("ID_SAVEAS") == 0;
    if (!saveAs && id.compareA("ID_SAVE") != 0)
        return false;
    // A plain save needs a name only while the file is new; otherwise nothing is appended. Save-as
    // skips this test and depends on the embedded name alone.
    if (!saveAs) {
        CFxDatabase* database = document ? document->GetFxDatabase() : nullptr;
        CFxFileData* file = database ? database->GetFileData() : nullptr;
        if (!file || !file->IsNewFile())
            return false;
    }
    const CFxString name = EmbeddedFileName(document);
    if (name.isEmpty())
        return false;
    // The first newline ends the command and the second enters the name: "X" with "a b.dwg"
    // becomes "X", newline, "a b.dwg", newline.
    macro += CFxString(u"\n") + name + CFxString(u"\n");
    return true;
}

short MenuEcho() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxHostAppServicesImpl* host = services ? services->GetHostAppServices() : nullptr;
    return host ? host->getMENUECHO() : 0;
}

} // namespace

void CFxUIContextImpl::SetOleServerSource(OleServerSource source) {
    OleServerSourceHolder() = std::move(source);
}

void CFxUIContextImpl::SetCommandRunner(CommandRunner runner) {
    CommandRunnerHolder() = std::move(runner);
}

void CFxUIContextImpl::Execute(CFxUIItemDefinition* definition) {
    if (!definition || definition->IsObsolete())
        return;
    CFxDocument* document = ACTIVE_DOCUMENT();
    const CFxString id = definition->GetId();
    // A null document is let through for commands that can run without a drawing, so the code
    // below must cope with null.
    if (!document && CFxUIItemDefinitionImpl::RequiresDocument(id))
        return;
    CFxString macro = definition->GetCommand();
    // Enter takes what the user typed so far along: a macro of ";" enters it.
    if (id.compareA("ID_ENTER") == 0)
        macro = TypedText() + macro;
    // Must run before the options are set: it extends the macro, and its result decides how blanks
    // are read.
    const bool appended = AppendEmbeddedFile(id, document, macro);
    CFxExpressionParserData options;
    // Only this bit counts: a MENUECHO of 3 gives 3 & 2 = 2 and is quiet, while 1 gives 0 and is
    // not.
    const bool quiet = (MenuEcho() & kMenuEchoSuppressOutput) != 0;
    options.Set(CFxExpressionParserData::kSuppressSystemOutput, quiet);
    options.Set(CFxExpressionParserData::kSuppressCommandOutput, quiet);
    // Blanks in the appended path are part of the name, not Enter.
    options.Set(CFxExpressionParserData::kIgnoreWhiteSpace, appended);
    Run(false, document, options, macro);
}

void CFxUIContextImpl::Run(bool ignoreMacroSymbols, CFxDocument* document,
                           const CFxExpressionParserData& options, const CFxString& macro) {
    // An unset runner converts to false, which selects the run-command entry.
    if (const CommandRunner& runner = CommandRunnerHolder())
        runner(ignoreMacroSymbols, document, options, macro);
    else
        RunCommandVa(ignoreMacroSymbols, document, &options, 1000, macro.c_str(), 5000);
}
