#pragma once
// One input context of a document's user input: what kind of request runs, its options and
// the selection set it works on. The base context stays for the document's life.

#include "CFxString.h"

#include <vector>

class CFxSelectionSet;

struct CFxUserIOContext {
    // CFxUserIO::InputContextFlags of the request.
    int flags = 0;
    // Set while the request runs in the layout it started in; cleared by a layout switch.
    bool layoutValid = true;
    int inputOptions = 0;
    CFxSelectionSet* selectionSet = nullptr;
    // A nested (through block references) entity pick is running.
    bool nestedPick = false;
};
