// Import of a drawing file into a document's drawing: the file's model space becomes a new block
// of the drawing, placed once in its model space at the origin, at the import's scale.
#pragma once

#include "CFxImportInfo.h"

class CFxImport {
public:
    // False when the format is not read, the scale is not a positive finite number, the file cannot
    // be read, or the document has no drawing; the drawing is then unchanged.
    static bool Import(const CFxImportInfo& info);
};
