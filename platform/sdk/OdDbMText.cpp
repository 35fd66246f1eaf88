/*
 * Holds a paragraph text with its inline codes, reads and writes it as groups, and draws it
 * through text layouts. A layout is kept with the contents and frame it was made from and is made
 * again once either differs, so setters need not discard it. The groups of the embedded object are
 * kept as they came and written back after the entity's own; they also supply the columns.
 * Whatever moves, turns or scales the text must therefore call updateEmbedded() after changing the
 * members, since it copies from them.
 */
#include "OdDbMText.h"
#include "OdDbFieldIo.h"
#include "OdDbMTextLayout.h"

#include "OdDbDatabase.h"
#include "OdDbOcs.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdDbUnitNormal.h"
#include "OdFontServices.h"
#include "OdGiGeometrySink.h"
#include "OdGiWorldDraw.h"

#include <algorithm>
#include <cmath>
#include <mutex>

ODDB_DEFINE_MEMBERS(OdDbMText, OdDbEntity)

namespace {
// Texts longer than this travel in several groups: 3 for each full chunk, 1 for the rest.
const int kChunk = 250;

// The groups of the embedded object, up to the end of the entity's section.
void readEmbedded(OdDbDxfFiler* filer, std::vector<OdResBufPtr>& into) {
    // Takes everything up to the end, so that the caller's switch does not meet these groups,
    // whose codes mean something else there.
    while (!filer->atEndOfObject()) {
        OdResBufPtr rb = filer->nextRb();
        if (rb.isNull())
            break;
        into.push_back(rb);
    }
}

// The lengths of the embedded object: the width and height of the text, its columns and gutter.
bool isEmbeddedLength(int code) {
    return code >= 40 && code <= 46;
}

bool isStopCode(char16_t c) {
    // These codes carry an argument that ends at a ';', as in "\H2.5;", and it must be skipped
    // along with the code.
    return c == u'f' || c == u'F' || c == u'H' || c == u'W' || c == u'Q' || c == u'T' || c == u'A' ||
           c == u'C' || c == u'c' || c == u'p';
}
} // namespace

OdGePoint3d OdDbMText::location() const {
    assertReadEnabled();
    return m_location;
}
void OdDbMText::setLocation(const OdGePoint3d& location) {
    assertWriteEnabled();
    m_location = location;
    // A scale of 1.0 renews the point and direction in the embedded object and leaves its lengths
    // alone.
    updateEmbedded(1.0);
}
double OdDbMText::textHeight() const {
    assertReadEnabled();
    return m_height;
}
void OdDbMText::setTextHeight(double height) {
    // Written as a negated test so that NaN is refused too. The check comes before
    // assertWriteEnabled(), so a refused value leaves the object as it was.
    if (!(height > 0.0) || !std::isfinite(height))
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    m_height = height;
}
double OdDbMText::width() const {
    assertReadEnabled();
    return m_width;
}
void OdDbMText::setWidth(double width) {
    assertWriteEnabled();
    // A negative width is stored as 0.
    m_width = std::max(0.0, width);
}
OdDbMText::AttachmentPoint OdDbMText::attachment() const {
    assertReadEnabled();
    return static_cast<AttachmentPoint>(m_attachment);
}
void OdDbMText::setAttachment(AttachmentPoint attachment) {
    if (attachment < kTopLeft || attachment > kBottomRight)
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    m_attachment = static_cast<OdInt16>(attachment);
}
OdString OdDbMText::contents() const {
    assertReadEnabled();
    return m_contents;
}
void OdDbMText::setContents(const OdString& contents) {
    assertWriteEnabled();
    m_contents = contents;
}
OdDbObjectId OdDbMText::textStyle() const {
    assertReadEnabled();
    return m_style;
}
void OdDbMText::setTextStyle(const OdDbObjectId& style) {
    assertWriteEnabled();
    m_style = style;
}
OdGeVector3d OdDbMText::normal() const {
    assertReadEnabled();
    return m_normal;
}
// m_direction is left as it is, even if it no longer lies in the new plane: direction() projects
// it whenever it is asked for.
void OdDbMText::setNormal(const OdGeVector3d& normal) {
    OdGeVector3d unit = odDbCheckedUnitNormal(normal);
    assertWriteEnabled();
    m_normal = unit;
}
OdGeVector3d OdDbMText::direction() const {
    assertReadEnabled();
    // Takes out the part of the stored direction along the normal: with normal Z, (0.6, 0, 0.8)
    // gives (0.6, 0, 0), returned as (1, 0, 0). If nothing is left, the plane's arbitrary X axis
    // serves.
    OdGeVector3d d = m_direction - m_normal * m_normal.dotProduct(m_direction);
    return d.isZeroLength() ? OdGeMatrix3d::arbitraryXAxis(m_normal) : d.normal();
}
void OdDbMText::setDirection(const OdGeVector3d& direction) {
    if (direction.isZeroLength())
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    m_direction = direction.normal();
    updateEmbedded(1.0);
}
double OdDbMText::rotation() const {
    // Measured round the normal from the plane's arbitrary X axis, the same axis from which
    // setRotation() lays out its angle.
    return OdGeMatrix3d::arbitraryXAxis(normal()).angleTo(direction(), normal());
}
void OdDbMText::setRotation(double angle) {
    assertWriteEnabled();
    // The angle is taken in the text's own plane and turned into a world vector; with normal Z, a
    // quarter turn gives (0, 1, 0). Only the vector is kept, and rotation() works the angle out
    // again.
    m_direction = odDbOcsToWcs(OdGeVector3d(std::cos(angle), std::sin(angle), 0.0), m_normal);
    updateEmbedded(1.0);
}
double OdDbMText::lineSpacingFactor() const {
    assertReadEnabled();
    return m_lineSpacingFactor;
}
void OdDbMText::setLineSpacingFactor(double factor) {
    // NaN fails both comparisons and is refused with the values out of range.
    if (!(factor >= 0.25 && factor <= 4.0))
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    m_lineSpacingFactor = factor;
}

void OdDbMText::setDatabaseDefaults(OdDbDatabase* db) {
    OdDbEntity::setDatabaseDefaults(db);
    // A null db means the entity's own database supplies the style and size.
    if (!db)
        db = database();
    m_style = db->getTEXTSTYLE();
    m_height = db->getTEXTSIZE();
}

std::vector<OdString> OdDbMText::plainLines() const {
    assertReadEnabled();
    return plainLinesOf(m_contents);
}

// Reduces the text to what it shows, one entry per line, with no regard to the width.
// "{\H2;Ab}\Pc" gives "Ab" and "c": the braces and the height code vanish and \P breaks the line.
// An empty text gives one empty line.
std::vector<OdString> OdDbMText::plainLinesOf(const OdString& s) {
    std::vector<OdString> lines(1);
    std::u16string line;
    int n = s.getLength();
    // The last entry of lines stands for the line being gathered; flush fills it and opens the
    // next, so a break at the very end leaves an empty last line.
    auto flush = [&] {
        lines.back() = OdString(line);
        lines.emplace_back();
        line.clear();
    };
    for (int i = 0; i < n; ++i) {
        char16_t c = s.getAt(i);
        if (c == u'{' || c == u'}')
            continue;
        if (c == u'\n') {
            flush();
            continue;
        }
        // A backslash with nothing after it is kept as a character.
        if (c != u'\\' || i + 1 >= n) {
            line.push_back(c);
            continue;
        }
        char16_t code = s.getAt(++i);
        if (code == u'P') {
            flush();
        } else if (code == u'~') {
            line.push_back(u' ');
        } else if (code == u'\\' || code == u'{' || code == u'}') {
            line.push_back(code);
        } else if (isStopCode(code)) {
            // Stops just before the ';', which the next step passes. Without a ';' the rest of the
            // text counts as the argument.
            while (i + 1 < n && s.getAt(i + 1) != u';')
                ++i;
            ++i; // the ';'
        } else if (code == u'S') {
            // Stacked text "\Sa^b;" shows as a/b.
            while (i + 1 < n && s.getAt(i + 1) != u';') {
                char16_t sc = s.getAt(++i);
                // "\S1#2;" shows as 1/2; other characters within the stack are kept as they are.
                line.push_back(sc == u'^' || sc == u'#' ? u'/' : sc);
            }
            ++i;
        }
        // Other codes (\L, \l, \O, \o, \K, \k ...) switch a style on or off and show nothing.
    }
    // The last line has no break after it to flush it.
    lines.back() = OdString(line);
    return lines;
}

const OdFont* OdDbMText::font() const {
    assertReadEnabled();
    return OdFontServices::instance().styleFont(database(), m_style);
}

// Gathers what a layout depends on besides the contents. A field added here must also be compared
// in sameFrame(), or a change to it would go on showing the old layout. The direction is the
// projected one, not the stored member.
OdDbMTextFrame OdDbMText::frame() const {
    OdDbMTextFrame frame;
    frame.location = m_location;
    frame.normal = m_normal;
    frame.direction = direction();
    frame.height = m_height;
    frame.width = m_width;
    frame.widthFactor = odDbStyleWidthFactor(m_style);
    frame.attachment = m_attachment;
    frame.lineSpacingFactor = m_lineSpacingFactor;
    frame.font = font();
    return frame;
}

// The contents and frame are kept beside the layout because they are what layout() compares to
// tell whether it still fits.
struct OdDbMText::KeptLayout {
    OdString contents;
    OdDbMTextFrame frame;
    OdDbMTextLayout layout;
};

namespace {
bool sameFrame(const OdDbMTextFrame& a, const OdDbMTextFrame& b) {
    // Compared exactly, without a tolerance: even the smallest move must give a new layout, since
    // the location is part of it.
    const auto same = [](const auto& p, const auto& q) { return p.x == q.x && p.y == q.y && p.z == q.z; };
    return same(a.location, b.location) && same(a.normal, b.normal) && same(a.direction, b.direction) &&
           a.height == b.height && a.width == b.width && a.widthFactor == b.widthFactor &&
           a.attachment == b.attachment && a.lineSpacingFactor == b.lineSpacingFactor && a.font == b.font;
}

// Entities may be drawn from more than one thread (a preview made while the window paints).
std::mutex& keptLayoutMutex() {
    // One mutex serves all texts. As a static within the function it is made on first use, which
    // the language guarantees to happen once even with several threads.
    static std::mutex mutex;
    return mutex;
}
} // namespace

// Hands out shared ownership, so a layout in use stays alive when another thread puts a newer one
// in its place.
std::shared_ptr<const OdDbMText::KeptLayout> OdDbMText::layout() const {
    const OdDbMTextFrame set = frame();
    {
        const std::lock_guard<std::mutex> lock(keptLayoutMutex());
        if (m_keptLayout && sameFrame(m_keptLayout->frame, set) && m_keptLayout->contents == m_contents)
            return m_keptLayout;
    }
    // Laid out without holding the lock, so that other texts need not wait. Two threads may both
    // make one; each returns its own and the later one is kept.
    auto made =
        std::make_shared<const KeptLayout>(KeptLayout{m_contents, set, OdDbMTextLayout(m_contents, set)});
    const std::lock_guard<std::mutex> lock(keptLayoutMutex());
    m_keptLayout = made;
    return made;
}

std::vector<OdString> OdDbMText::layoutLines() const {
    assertReadEnabled();
    // These lines come from the layout, which knows the width and font, while plainLines() goes by
    // the codes alone.
    return layout()->layout.plainLines();
}

void OdDbMText::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbMText"));
    filer->wrPoint3d(10, m_location);
    filer->wrDouble(40, m_height);
    filer->wrDouble(41, m_width);
    filer->wrInt16(71, m_attachment);
    filer->wrInt16(72, m_drawingDirection);
    int n = m_contents.getLength(), at = 0;
    // 600 characters go out as two groups 3 of 250 and a group 1 of 100. Exactly 250 go out in the
    // group 1 alone, and an empty text still writes an empty group 1.
    for (; n - at > kChunk; at += kChunk)
        filer->wrString(3, m_contents.mid(at, kChunk));
    filer->wrString(1, m_contents.mid(at));
    filer->wrObjectId(7, m_style);
    // Left out for the world normal, which dxfInFields() assumes when there is no 210.
    if (!odDbIsWorldNormal(m_normal))
        filer->wrVector3d(210, m_normal);
    // The direction goes out in the form it was read in, as an angle or as a vector, not both.
    if (m_rotationForm)
        filer->wrAngle(50, rotation());
    else
        filer->wrVector3d(11, m_direction);
    filer->wrInt16(73, m_lineSpacingStyle);
    filer->wrDouble(44, m_lineSpacingFactor);
    if (m_embedded.empty())
        return;
    // Must come last: on reading, everything after the 101 is taken as the embedded object's.
    filer->wrString(101, ODDB_MARKER("Embedded Object"));
    for (const OdResBufPtr& rb : m_embedded)
        filer->writeRb(rb.get());
}

OdResult OdDbMText::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbEntity::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(ODDB_MARKER("AcDbMText"));
    std::u16string chunks;
    OdString last;
    bool haveDirection = false;
    double rotationAngle = 0.0;
    // These groups may be absent, so values from before the read are cleared first; otherwise an
    // old normal, style or embedded object would stay.
    m_rotationForm = false;
    m_normal = OdGeVector3d::kZAxis;
    m_style.setNull();
    m_embedded.clear();
    while (!filer->atEndOfObject()) {
        switch (filer->nextItem()) {
        case 101:
            // What follows is the embedded object's, not the entity's: its 10 is a direction,
            // its 11 the insertion point, its 40 and 41 the column width and height.
            filer->rdString();
            readEmbedded(filer, m_embedded);
            break;
        case 10:
            m_location = filer->rdPoint3d();
            break;
        case 40: {
            double h = filer->rdDouble();
            // A height that is not positive and finite leaves the present one in place.
            m_height = h > 0.0 && std::isfinite(h) ? h : m_height;
            break;
        }
        case 41:
            m_width = std::max(0.0, filer->rdDouble());
            break;
        case 71: {
            OdInt16 a = filer->rdInt16();
            m_attachment = a >= kTopLeft && a <= kBottomRight ? a : static_cast<OdInt16>(kTopLeft);
            break;
        }
        case 72:
            m_drawingDirection = filer->rdInt16();
            break;
        case 3:
            // The chunks are gathered apart from the group 1 and joined after the loop, so the
            // final piece ends the text wherever it stood.
            chunks += filer->rdString().c_str();
            break;
        case 1:
            last = filer->rdString();
            break;
        case 7:
            m_style = filer->rdObjectId();
            break;
        case 210:
            m_normal = filer->rdVector3d();
            break;
        case 11:
            m_direction = filer->rdVector3d();
            haveDirection = true;
            break;
        case 50:
            rotationAngle = filer->rdAngle();
            // The angle is only noted here: turning it into a vector needs the normal, and the 210
            // may still follow.
            m_rotationForm = true;
            break;
        case 73:
            m_lineSpacingStyle = filer->rdInt16();
            break;
        case 44: {
            double f = filer->rdDouble();
            m_lineSpacingFactor = f >= 0.25 && f <= 4.0 ? f : 1.0;
            break;
        }
        default:
            break;
        }
    }
    m_contents = OdString(chunks) + last;
    // Must come before the direction is settled, since both the fallback axis and the angle are
    // taken in the plane of this normal.
    m_normal = odDbReadUnitNormal(m_normal);
    // A vector wins over an angle when both are given, and the text is then written back with the
    // vector.
    if (haveDirection) {
        m_rotationForm = false;
        if (m_direction.isZeroLength())
            m_direction = OdGeMatrix3d::arbitraryXAxis(m_normal);
    } else {
        m_direction =
            odDbOcsToWcs(OdGeVector3d(std::cos(rotationAngle), std::sin(rotationAngle), 0.0), m_normal);
    }
    return eOk;
}

namespace {
bool isLength(double value) {
    // Zero is allowed, unlike for a height; NaN fails the comparison.
    return value >= 0.0 && std::isfinite(value);
}
// Column heights a paragraph lists at most: the file may claim any number.
const size_t kMaxColumnHeights = 1000;
} // namespace

// Reads the column settings out of the embedded groups and tells whether they can be drawn. On
// false, worldDraw() treats the text as one block, so settings that are only partly usable do not
// reach the column code.
bool OdDbMText::columns(Columns& columns) const {
    columns = Columns();
    for (const OdResBufPtr& rb : m_embedded) {
        switch (rb->restype()) {
        case 71:
            columns.type = rb->getInt16();
            break;
        case 72:
            columns.count = rb->getInt16();
            break;
        case 73:
            columns.autoHeight = rb->getInt16() != 0;
            break;
        case 41:
            columns.height = rb->getDouble();
            break;
        case 44:
            columns.width = rb->getDouble();
            break;
        case 45:
            columns.gutter = rb->getDouble();
            break;
        case 46:
            // Heights that are negative or not finite are dropped, not replaced, so the later ones
            // move up a column.
            if (columns.heights.size() < kMaxColumnHeights && isLength(rb->getDouble()))
                columns.heights.push_back(rb->getDouble());
            break;
        default:
            break;
        }
    }
    // The width and gutter give the step from column to column, so both must be usable whatever
    // the type.
    if (!(columns.width > 0.0) || !std::isfinite(columns.width) || !isLength(columns.gutter))
        return false;
    // A single static column is the same as no columns.
    if (columns.type == 1)
        return columns.count > 1;
    if (columns.type != 2)
        return false;
    // Dynamic columns need something to break the flow at: one positive height for all, or at
    // least one listed height.
    return columns.autoHeight ? columns.height > 0.0 && std::isfinite(columns.height)
                              : !columns.heights.empty();
}

// Static columns stand side by side, each the column width wide and a gutter apart; "\N" ends a
// column's text. Dynamic ones take the text as it flows, broken at the column width. Without
// columns the text is one block.
bool OdDbMText::worldDraw(OdGiWorldDraw* wd) const {
    Columns set;
    if (!columns(set)) {
        // Only the text without columns uses the kept layout; column layouts are made at each
        // draw.
        layout()->layout.draw(wd);
        return true;
    }
    OdDbMTextFrame columnFrame = frame();
    // A width of 50 and a gutter of 5 put the columns at 0, 55 and 110 along the text direction.
    const double advance = set.width + set.gutter;
    if (set.type == 2) {
        columnFrame.width = set.width;
        OdDbMTextLayout(m_contents, columnFrame)
            .drawColumns(wd, set.autoHeight ? std::vector<double>{set.height} : set.heights, advance,
                         !set.autoHeight);
        return true;
    }
    const std::u16string text(m_contents.c_str());
    size_t start = 0;
    // With a count of 3, "a\Nb" draws "a" and "b", and then start passes the end and the loop
    // stops. A text ending in "\N" leaves start equal to the size, which substr() still accepts
    // and gives an empty column.
    for (int column = 0; column < set.count && start <= text.size(); ++column) {
        size_t end = text.find(u"\\N", start);
        // The last column takes all that remains, further "\N" included, so no text is lost when
        // there are more breaks than columns.
        if (end == std::u16string::npos || column == set.count - 1)
            end = text.size();
        columnFrame.location = m_location + direction() * (advance * column);
        OdDbMTextLayout(OdString(text.substr(start, end - start)), columnFrame).draw(wd);
        start = end + 2;
    }
    return true;
}

OdResult OdDbMText::transformBy(const OdGeMatrix3d& xform) {
    // Both vectors are taken from the old direction and normal, before any member changes. Their
    // lengths are the scales along and across the line: a scaling by 2 along the line alone
    // doubles the width and leaves the height.
    OdGeVector3d x = xform * direction(), y = xform * m_normal.crossProduct(direction());
    // A transform that flattens either axis is refused before anything is written.
    if (x.isZeroLength() || y.isZeroLength())
        return eNotApplicable;
    assertWriteEnabled();
    m_location.transformBy(xform);
    m_height *= y.length();
    m_width *= x.length();
    m_direction = x.normal();
    // Taken from the transformed axes, so a mirror along the line turns the normal over: (-1, 0,
    // 0) and (0, 1, 0) give (0, 0, -1).
    m_normal = x.crossProduct(y).normal();
    // Called after the location and direction are set, as it copies both. The embedded lengths
    // follow the scale along the line.
    updateEmbedded(x.length());
    return eOk;
}

// The embedded object repeats the insertion point (11) and direction (10) and holds lengths in
// drawing units: they follow the entity's, so that a reader taking them from there finds the text
// where it is.
void OdDbMText::updateEmbedded(double scale) {
    for (OdResBufPtr& rb : m_embedded) {
        const int code = rb->restype();
        if (code == 11 || code == 10) {
            // The direction travels as a point group, so it is written as the point that lies that
            // far from the origin.
            const OdGePoint3d value = code == 11 ? m_location : OdGePoint3d::kOrigin + m_direction;
            // The group is replaced, not edited, so another holder of the old one keeps its value.
            rb = OdResBuf::newRb(code, value);
        } else if (scale != 1.0 && isEmbeddedLength(code)) {
            rb = OdResBuf::newRb(code, rb->getDouble() * scale);
        }
    }
}

OdResult OdDbMText::getGripPoints(OdGePoint3dArray& grips) const {
    grips.append(location());
    return eOk;
}

OdResult OdDbMText::moveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
    // All indices are checked before the move, so a bad one leaves the text where it was. The only
    // grip is index 0, and naming it twice still moves the text once.
    for (unsigned i = 0; i < indices.size(); ++i)
        if (indices[i] != 0)
            return eInvalidIndex;
    if (!indices.isEmpty())
        setLocation(location() + offset);
    return eOk;
}

void OdDbMText::getInsertionPoints(OdGePoint3dArray& points) const {
    points.append(location());
}
