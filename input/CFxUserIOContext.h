#pragma once
// One input context of a document's user input: what kind of request runs, its options and
// the selection set it works on. The base context stays for the document's life.

#include "CFxString.h"
#include "OdGePoint3d.h"
#include "OdResBuf.h"

#include <vector>

class CFxSelectionSet;
class CFxSelectionSetImplPrivate;
class CFxUserIOImpl;

// What a selection request's input hook received from a handed-over answer: objects put into the
// request's set, and a point. The set belongs to the request's caller.
struct CFxSelectionInput {
    CFxSelectionSetImplPrivate* set = nullptr;
    OdGePoint3d point;
    bool receivedSet = false;
    bool receivedPoint = false;
};

// Takes an answer of a kind the point loop does not read (a chain from LISP or the extension
// interface); true when the chain was consumed, the status then filled.
using CFxInputHook = bool (*)(const OdResBufPtr& chain, int* status, CFxUserIOImpl* io);

struct CFxUserIOContext {
    // CFxUserIO::InputContextFlags of the request.
    int flags = 0;
    // Set while the request runs in the layout it started in; cleared by a layout switch.
    bool layoutValid = true;
    int inputOptions = 0;
    CFxSelectionSet* selectionSet = nullptr;
    // A nested (through block references) entity pick is running.
    bool nestedPick = false;
    // The selection asks for polygon, fence or crossline points.
    bool polygonInput = false;
    // Set by the selection requests; cleared whenever a point loop returns.
    CFxInputHook inputHook = nullptr;
    void* inputHookData = nullptr;
    CFxSelectionInput selectionInput;
};
