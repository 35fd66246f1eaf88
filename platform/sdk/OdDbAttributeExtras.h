#pragma once
// The groups of an attribute's (or attribute definition's) own section that its class does not
// read itself (a version, the lock of its position ...), kept in the order they came and written
// back after the attribute's own. A multi-line attribute carries its text as a paragraph embedded
// after "101 Embedded Object": its place, letter height, width, attachment and contents, all of
// which follow that group. The attribute draws the paragraph in place of its one line, and the
// paragraph moves with it.

#include "OdGeMatrix3d.h"
#include "OdResBuf.h"
#include "OdString.h"

#include <vector>

class OdDbDxfFiler;
class OdDbText;
class OdGiWorldDraw;

class OdDbAttributeExtras {
public:
    void clear() { m_groups.clear(); }
    // Keeps the group the filer stands on, of that code.
    void keep(OdDbDxfFiler* filer, int code);
    // Whether the paragraph has begun: every group after "101 Embedded Object" is the paragraph's,
    // whatever its code.
    bool inParagraph() const;
    void write(OdDbDxfFiler* filer) const;
    // Moves, turns and scales the paragraph as the transform does; called with the attribute as it
    // is before its own transform.
    void transformBy(const OdGeMatrix3d& xform, const OdDbText& text);
    // Draws the paragraph with the attribute's font, style and plane: its own contents, or the
    // text given (an attribute definition shows its tag). False, drawing nothing, where there is
    // no paragraph.
    bool drawParagraph(OdGiWorldDraw* wd, const OdDbText& text, const OdString* instead = nullptr) const;

private:
    // The position of the first group of the paragraph; the end where there is none.
    size_t paragraphStart() const;

    std::vector<OdResBufPtr> m_groups;
};
