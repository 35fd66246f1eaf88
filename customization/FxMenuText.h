// The texts of menu entries: the display state that a caption carries in its first characters,
// the caption with its DIESEL expressions evaluated, and the key text shown beside an entry.
#pragma once

#include "CFxString.h"

class CFxDocument;
class CFxUIMenuItem;

// A caption split into the shown text and its display state: "~" grays the entry, "!." checks it.
// Only the first prefix counts: "~!.x" is grayed and shows "!.x".
struct FxCaptionFlags {
    CFxString text;
    bool grayed = false;
    bool checked = false;
};
FxCaptionFlags ParseCaptionFlags(const CFxString& name);

// The item's name with its DIESEL expressions evaluated on the document (untraced), then split
// into text and state.
FxCaptionFlags EvaluateCaption(const CFxString& name, CFxDocument* document);

// The key of the first accelerator bound to the item's definition, in Qt's native text: searched
// in every group (name order) while a drawing is open, else in the start-up group only. Empty when
// no key is bound.
CFxString GetShortcutText(CFxUIMenuItem* item);
