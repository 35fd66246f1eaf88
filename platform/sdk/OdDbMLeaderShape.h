#pragma once
// A multileader as its groups describe it, made ready to draw. Its context data holds what it
// shows: each leader with its lines (an arrowhead at the first vertex of each, the line on to the
// leader's last point, straight or as a curve through the vertices) and its landing, the dogleg
// that runs from that point towards the content; and the content, a paragraph text or a block.
// The groups after the context data say whether lines, arrowheads and doglegs show and in which
// colours. Made once per change of the multileader and kept with it.

#include "OdDbObjectId.h"
#include "OdGeMatrix3d.h"
#include "OdString.h"

#include <vector>

class OdDbDatabase;
class OdGiWorldDraw;
class OdResBuf;

class OdDbMLeaderShape {
public:
    // The most vertices one multileader is read with; past them its lines are cut short and it
    // says it is drawn in a simpler form.
    static const size_t kMaxVertices = 1000000;

    // Reads the groups of a multileader, from its subclass marker on.
    explicit OdDbMLeaderShape(const OdResBuf* groups);

    void draw(OdGiWorldDraw* wd, OdDbDatabase* db) const;

private:
    struct Branch {
        // Its lines as drawn: from the arrowhead's tip on to the last point, or the curve
        // through them.
        std::vector<std::vector<OdGePoint3d>> lines;
        bool hasLast = false;
        OdGePoint3d last;
        bool hasDogleg = false;
        OdGeVector3d dogleg;
        double doglegLength = 0.0;
    };
    struct Text {
        bool shown = false;
        OdString contents;
        OdGePoint3d location;
        OdGeVector3d normal = OdGeVector3d::kZAxis, direction = OdGeVector3d::kXAxis;
        double height = 0.18, width = 0.0, lineSpacing = 1.0;
        int attachment = 1;
        OdDbObjectId style;
        OdUInt32 color = 0xC1000000; // packed (OdCmColor); by block: the multileader's own
    };
    struct Block {
        bool shown = false;
        OdDbObjectId block;
        OdGePoint3d location;
        OdGeVector3d normal = OdGeVector3d::kZAxis, scale = OdGeVector3d(1.0, 1.0, 1.0);
        double rotation = 0.0;
        OdUInt32 color = 0xC1000000;
    };

    void readContext(class OdDbGroupCursor& in);
    void drawBranch(OdGiWorldDraw* wd, const Branch& branch) const;
    void drawArrowhead(OdGiWorldDraw* wd, const OdGePoint3d& tip, const OdGeVector3d& direction) const;

    std::vector<Branch> m_branches;
    Text m_text;
    Block m_block;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis; // of the plane the leaders lie in
    double m_arrowSize = 0.18;
    bool m_lines = true, m_spline = false, m_doglegs = true;
    OdUInt32 m_lineColor = 0xC1000000;
    OdDbObjectId m_arrowBlock;
    bool m_simplified = false;
};
