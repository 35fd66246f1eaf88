/*
 * Keeps the groups an attribute does not read itself, in file order, and gives meaning to those
 * after group 101, which describe a multi-line paragraph. The groups are stored as read and
 * written back the same way; readParagraph interprets them afresh whenever the paragraph is drawn
 * or transformed. Values the paragraph lacks come from the attribute's text, so the text passed in
 * must match the state of the groups.
 */
#include "OdDbAttributeExtras.h"

#include "OdDbFieldIo.h"
#include "OdDbMTextLayout.h"
#include "OdDbText.h"

#include <cmath>

namespace {

const int kEmbeddedObject = 101;
const double kDegree = 3.14159265358979323846 / 180.0;

// The direction at that angle from the x axis of the plane of the normal.
OdGeVector3d inPlane(double angle, const OdGeVector3d& normal) {
    // Angles count from the axis that the arbitrary axis rule of drawing files derives from the
    // normal.
    OdGeVector3d x = OdGeMatrix3d::arbitraryXAxis(normal);
    return x.rotateBy(angle, normal);
}

// What the paragraph's groups give of its frame and contents; the rest is the attribute's.
struct Paragraph {
    OdGePoint3d location;
    bool hasDirection = false;
    OdGeVector3d direction;
    double height = 0.0, width = 0.0, lineSpacing = 1.0;
    int attachment = 1;
    OdString contents;
};

// Starts from the text's position and height and lets the groups from index from onwards replace
// them. Values out of range are ignored, so the default or an earlier value stays.
Paragraph readParagraph(const std::vector<OdResBufPtr>& groups, size_t from, const OdDbText& text) {
    Paragraph p;
    p.location = text.position();
    p.height = text.height();
    std::u16string chunks;
    OdString last;
    for (size_t i = from; i < groups.size(); ++i) {
        const OdResBuf& rb = *groups[i];
        switch (rb.restype()) {
        case 10:
            p.location = rb.getPoint3d();
            break;
        case 11:
            p.direction = rb.getPoint3d().asVector();
            // A zero vector gives no direction, so an angle that follows can still set one.
            p.hasDirection = !p.direction.isZeroLength();
            break;
        case 50:
            // An angle in degrees, as files give it, where no direction is given.
            if (!p.hasDirection)
                p.direction = inPlane(rb.getDouble() * kDegree, text.normal());
            break;
        case 40:
            if (rb.getDouble() > 0.0 && std::isfinite(rb.getDouble()))
                p.height = rb.getDouble();
            break;
        case 41:
            if (rb.getDouble() > 0.0 && std::isfinite(rb.getDouble()))
                p.width = rb.getDouble();
            break;
        case 44:
            // NaN fails both comparisons, so it is ignored too.
            if (rb.getDouble() >= 0.25 && rb.getDouble() <= 4.0)
                p.lineSpacing = rb.getDouble();
            break;
        case 71:
            if (rb.getInt16() >= 1 && rb.getInt16() <= 9)
                p.attachment = rb.getInt16();
            break;
        case 3:
            chunks += rb.getString().c_str();
            break;
        case 1:
            last = rb.getString();
            break;
        default:
            break;
        }
    }
    // Long contents come in pieces: groups 3 with AB and CD and group 1 with EF make ABCDEF,
    // wherever the group 1 stands.
    p.contents = OdString(chunks) + last;
    // Without a usable direction or angle the paragraph follows the rotation of the text.
    if (p.direction.isZeroLength() || !std::isfinite(p.direction.length()))
        p.direction = inPlane(text.rotation(), text.normal());
    return p;
}

} // namespace

void OdDbAttributeExtras::keep(OdDbDxfFiler* filer, int code) {
    m_groups.push_back(odDbReadResBufGroup(filer, code));
}

// Index of the first group after the 101 mark, or the number of groups when there is no mark.
// Codes 280, 101, 10, 11 give 2.
size_t OdDbAttributeExtras::paragraphStart() const {
    for (size_t i = 0; i < m_groups.size(); ++i)
        if (m_groups[i]->restype() == kEmbeddedObject)
            return i + 1;
    return m_groups.size();
}

bool OdDbAttributeExtras::inParagraph() const {
    // The second test covers the moment right after the mark was stored: with 280, 101 the start
    // is 2, equal to the size, yet the next group already belongs to the paragraph.
    return paragraphStart() < m_groups.size() ||
           (!m_groups.empty() && m_groups.back()->restype() == kEmbeddedObject);
}

void OdDbAttributeExtras::write(OdDbDxfFiler* filer) const {
    for (const OdResBufPtr& rb : m_groups)
        odDbWriteResBufGroup(filer, rb.get());
}

void OdDbAttributeExtras::transformBy(const OdGeMatrix3d& xform, const OdDbText& text) {
    const size_t start = paragraphStart();
    // Also true when nothing follows the mark.
    if (start >= m_groups.size())
        return;
    // The paragraph's letters stand square to its direction in the attribute's plane.
    const OdGeVector3d along = readParagraph(m_groups, start, text).direction.normal();
    // x and y are the images of the writing direction and of the letters' upright. Their lengths
    // scale widths and heights: stretching by 2 along the text and 3 across it turns width 10 into
    // 20 and height 0.5 into 1.5.
    const OdGeVector3d x = xform * along, y = xform * text.normal().crossProduct(along);
    // A transform that flattens either one leaves no direction or size to work with, so the groups
    // stay unchanged.
    if (x.isZeroLength() || y.isZeroLength())
        return;
    bool direction = false;
    for (size_t i = start; i < m_groups.size(); ++i) {
        // Each changed group gets a new buffer. A copied list shares its buffers with the
        // original, and transformWithParagraph must be able to drop the copy without a trace in
        // the original.
        OdResBufPtr& rb = m_groups[i];
        const int code = rb->restype();
        if (code == 10)
            rb = OdResBuf::newRb(code, OdGePoint3d(rb->getPoint3d()).transformBy(xform));
        else if (code == 11 || code == 210)
            rb = OdResBuf::newRb(code, OdGePoint3d::kOrigin + (code == 11 ? x : x.crossProduct(y)).normal());
        else if (code == 40)
            rb = OdResBuf::newRb(code, rb->getDouble() * y.length());
        else if (code == 41 || code == 46)
            rb = OdResBuf::newRb(code, rb->getDouble() * x.length());
        direction = direction || code == 11;
    }
    // A paragraph placed by an angle alone is given its direction, which goes before the angle.
    if (!direction)
        m_groups.push_back(OdResBuf::newRb(11, OdGePoint3d::kOrigin + x.normal()));
}

bool OdDbAttributeExtras::drawParagraph(OdGiWorldDraw* wd, const OdDbText& text,
                                        const OdString* instead) const {
    const size_t start = paragraphStart();
    // False tells the caller to draw the plain text instead.
    if (start >= m_groups.size())
        return false;
    const Paragraph p = readParagraph(m_groups, start, text);
    OdDbMTextFrame frame;
    frame.location = p.location;
    frame.normal = text.normal();
    frame.direction = p.direction.normal();
    frame.height = p.height;
    frame.width = p.width;
    // Width factor, font and normal have no counterpart in Paragraph, so they come from the text.
    frame.widthFactor = odDbStyleWidthFactor(text.textStyle());
    frame.attachment = p.attachment;
    frame.lineSpacingFactor = p.lineSpacing;
    frame.font = text.font();
    // A given string replaces the contents alone; the frame stays that of the paragraph.
    OdDbMTextLayout(instead ? *instead : p.contents, frame).draw(wd);
    return true;
}
