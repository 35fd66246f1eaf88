// What a right click, a customizable mouse button or a double click in a drawing view looks at
// in the active drawing: whether a command runs and which, what is selected and of which class,
// the keywords of the prompt and the text typed on the command line. Read once per click.
#pragma once

#include "CFxString.h"
#include "OdDbObjectId.h"

#include <functional>
#include <vector>

class CFxDocument;

struct FxClickState {
    // Null while no drawing is active; the rest is then empty.
    CFxDocument* document = nullptr;
    // SHORTCUTMENU.
    short shortcutMenu = 11;
    // A command or a LISP evaluation runs.
    bool commandRunning = false;
    // The global name of the current command, and whether its flags word has bit 0x10000000.
    CFxString commandName;
    bool commandFlag = false;
    // The pickfirst selection.
    std::vector<OdDbObjectId> selection;
    // The class keys of the selection's common class, most special first: for a block reference
    // "VNOTE", "ATTBLOCKREF" and "XREF" as far as they hold, then the runtime class name. Empty
    // without a common class.
    std::vector<CFxString> classKeys;
    // Opening the first selected object as a block reference failed.
    bool classKeysFailed = false;
    // The current prompt offers keywords.
    bool promptHasKeywords = false;
    // What the user typed on the command line and has not entered.
    CFxString typedText;
};

// The state of the active drawing, or of the source that a test put in place.
FxClickState FxReadClickState();
// Replaces where the state comes from; null goes back to the active drawing.
void FxSetClickStateSource(std::function<FxClickState()> source);

// The class keys of a common class, opening the first selected object for a block reference.
// False when that object cannot be opened as one; the keys then hold the runtime class name only.
bool FxClassKeys(const OdRxClass* common, const OdDbObjectId& first, std::vector<CFxString>& keys);
