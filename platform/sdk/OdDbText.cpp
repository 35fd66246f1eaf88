#include "OdDbText.h"
#include "OdDbFieldIo.h"

#include "OdDbDatabase.h"
#include "OdDbOcs.h"
#include "OdDbTextCodes.h"
#include "OdFontServices.h"
#include "OdGiWorldDraw.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

ODDB_DEFINE_MEMBERS(OdDbText, OdDbEntity)

void OdDbText::setDatabaseDefaults(OdDbDatabase* db) {
    OdDbEntity::setDatabaseDefaults(db);
    if (!db)
        db = database();
    m_textStyle = db->getTEXTSTYLE();
    m_height = db->getTEXTSIZE();
}

void OdDbText::dxfOutTextFields(OdDbDxfFiler* filer) const {
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbText"));
    ODDB_TEXT_FIELDS(ODDB_OCS_FIELD_OUT)
}

OdResult OdDbText::dxfInTextFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbEntity::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(ODDB_MARKER("AcDbText"));
    ODDB_READ_FIELDS(ODDB_TEXT_FIELDS)
    ODDB_TEXT_FIELDS(ODDB_OCS_POINT_IN)
    return eOk;
}

void OdDbText::dxfOutFields(OdDbDxfFiler* filer) const {
    dxfOutTextFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbText"));
    filer->wrInt16(73, m_verticalMode);
}

OdResult OdDbText::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = dxfInTextFields(filer);
    if (res != eOk)
        return res;
    if (filer->atSubclassData(ODDB_MARKER("AcDbText"))) {
        while (!filer->atEndOfObject()) {
            if (filer->nextItem() == 73)
                m_verticalMode = filer->rdInt16();
        }
    }
    return eOk;
}

namespace {
// The baseline direction of a rotation in the plane of the normal.
OdGeVector3d baselineDirection(double rotation, const OdGeVector3d& normal) {
    return odDbOcsToWcs(OdGeVector3d(std::cos(rotation), std::sin(rotation), 0.0), normal);
}
} // namespace

bool OdDbText::isJustified() const {
    assertReadEnabled();
    return m_horizontalMode != 0 || m_verticalMode != 0;
}

const OdFont* OdDbText::font(OdDbDatabase* db) const {
    assertReadEnabled();
    return OdFontServices::instance().styleFont(db ? db : database(), m_textStyle);
}

namespace {
// Generation flags: the text mirrored along its baseline (backward) or across it (upside down).
const OdInt16 kBackward = 2, kUpsideDown = 4;
// Where the lines under and over a text run, in letter heights above its baseline.
const double kUnderline = -0.2, kOverline = 1.2;
// Lines under or over letters drawn between two looks whether the draw is to stop.
const size_t kLinesPerAbortCheck = 256;

// Where each run under or over letters begins and ends along the baseline, for a letter height
// and width factor of 1: one walk over the text however many runs it has, where measuring each
// run from the start of the text cost the text's length for every run.
std::vector<std::pair<double, double>> decorationSpans(const OdFont* font, const OdDbShownText& shown) {
    std::vector<size_t> marks;
    marks.reserve(2 * shown.lines.size());
    for (const OdDbTextDecoration& line : shown.lines) {
        marks.push_back(line.begin);
        marks.push_back(line.end);
    }
    std::sort(marks.begin(), marks.end());
    marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
    // The pen's place at each mark, walking the advances once.
    std::vector<double> at(marks.size(), 0.0);
    const std::u16string& text = shown.text().str();
    double pen = 0.0;
    size_t next = 0;
    for (size_t i = 0; i <= text.size() && next < marks.size(); ++i) {
        while (next < marks.size() && marks[next] == i)
            at[next++] = pen;
        if (i < text.size())
            pen += font ? font->advance(text[i]) : 1.0;
    }
    const auto place = [&](size_t index) {
        return at[size_t(std::lower_bound(marks.begin(), marks.end(), index) - marks.begin())];
    };
    std::vector<std::pair<double, double>> spans;
    spans.reserve(shown.lines.size());
    for (const OdDbTextDecoration& line : shown.lines)
        spans.emplace_back(place(line.begin), place(line.end));
    return spans;
}
} // namespace

// The text is the first piece of its drawing, and each line under or over a run of its letters one
// piece after it: a text of a million such runs is drawn in parts that answer between them.
bool OdDbText::worldDraw(OdGiWorldDraw* wd) const {
    assertReadEnabled();
    const OdFont* textFont = font();
    wd->subEntityTraits().setTextFont(textFont);
    const OdDbShownText shown = odDbShownText(shownString());
    // The text's frame: its baseline's start, along the baseline and up the letters. A mirrored
    // text is mirrored about the point it is placed by, so that it keeps that point: the start
    // of a left-justified text, the alignment point of another, the middle between the two
    // points of an aligned or fitted one.
    OdGePoint3d origin = m_position;
    OdGeVector3d along = baselineDirection(m_rotation, m_normal);
    OdGeVector3d up = m_normal.crossProduct(along);
    const OdGePoint3d anchor = !isJustified() ? m_position
                               : m_horizontalMode == 3 || m_horizontalMode == 5
                                   ? m_position + (m_alignmentPoint - m_position) * 0.5
                                   : m_alignmentPoint;
    if (m_generationFlags & kBackward) {
        origin -= along * (2.0 * (origin - anchor).dotProduct(along));
        along = -along;
    }
    if (m_generationFlags & kUpsideDown) {
        origin -= up * (2.0 * (origin - anchor).dotProduct(up));
        up = -up;
    }
    const OdUInt64 first = wd->firstPiece();
    if (first == 0) {
        wd->beginPiece(0);
        wd->geometry().text(origin, along.crossProduct(up), along, m_height, m_widthFactor, m_oblique,
                            shown.text());
    }
    if (shown.lines.empty())
        return true;
    const std::vector<std::pair<double, double>> spans = decorationSpans(textFont, shown);
    const double scale = m_height * m_widthFactor;
    for (size_t i = first > 0 ? size_t(first - 1) : 0; i < spans.size(); ++i) {
        wd->beginPiece(OdUInt64(i) + 1);
        if (i % kLinesPerAbortCheck == 0 && wd->regenAbort())
            return true;
        const OdGeVector3d lift = up * ((shown.lines[i].overline ? kOverline : kUnderline) * m_height);
        const OdGePoint3d ends[2] = {origin + along * (spans[i].first * scale) + lift,
                                     origin + along * (spans[i].second * scale) + lift};
        wd->geometry().polyline(2, ends);
    }
    return true;
}

OdResult OdDbText::transformBy(const OdGeMatrix3d& xform) {
    assertReadEnabled();
    OdGeVector3d dir = baselineDirection(m_rotation, m_normal);
    OdGeVector3d up = m_normal.crossProduct(dir);
    OdGeVector3d wDir = xform * dir, wUp = xform * up;
    if (wDir.isZeroLength() || wUp.isZeroLength())
        return eNotApplicable;
    assertWriteEnabled();
    OdGeVector3d normal = wDir.crossProduct(wUp).normal();
    m_position.transformBy(xform);
    m_alignmentPoint.transformBy(xform);
    m_height *= wUp.length();
    m_widthFactor *= wDir.length() / wUp.length();
    m_normal = normal;
    m_rotation = OdGeMatrix3d::arbitraryXAxis(normal).angleTo(wDir, normal);
    m_thickness *= (xform * m_normal).length();
    return eOk;
}

OdResult OdDbText::getGripPoints(OdGePoint3dArray& grips) const {
    grips.append(position());
    if (isJustified())
        grips.append(alignmentPoint());
    return eOk;
}

OdResult OdDbText::moveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
    assertWriteEnabled();
    int grips = isJustified() ? 2 : 1;
    for (unsigned i = 0; i < indices.size(); ++i)
        if (indices[i] < 0 || indices[i] >= grips)
            return eInvalidIndex;
    // The text moves as a whole: its two points stay together.
    if (!indices.isEmpty()) {
        m_position += offset;
        m_alignmentPoint += offset;
    }
    return eOk;
}

void OdDbText::getInsertionPoints(OdGePoint3dArray& points) const {
    points.append(isJustified() ? alignmentPoint() : position());
}

namespace {

// How far the lowest glyphs reach below the baseline, as a part of the text height.
const double kDescent = 0.3;

enum HorizontalMode { kLeft = 0, kCenter = 1, kRight = 2, kAligned = 3, kMiddle = 4, kFit = 5 };
enum VerticalMode { kBaseline = 0, kBottom = 1, kVMiddle = 2, kTop = 3 };

// The length of the text for a letter height and width factor of 1; an empty text counts as one
// letter, so that its two points still give it a size.
double textLength(const OdFont* font, const OdString& text) {
    return text.isEmpty() ? 1.0 : odFontTextWidth(font, text);
}

} // namespace

void OdDbText::adjustAlignment(OdDbDatabase* db) {
    assertReadEnabled();
    const OdInt16 horizontal = m_horizontalMode;
    const OdInt16 vertical = m_verticalMode;
    if (horizontal == kLeft && vertical == kBaseline)
        return;
    assertWriteEnabled();
    const double unitLength = textLength(font(db), odDbShownText(shownString()).text());
    if (!(unitLength > 0.0))
        return;
    if (horizontal == kAligned || horizontal == kFit) {
        // The two points give the baseline; an aligned text keeps its proportions by its height,
        // a fitted one by its width factor.
        const OdGeVector3d baseline = m_alignmentPoint - m_position;
        const double length = baseline.length();
        if (length <= 1e-12)
            return;
        m_rotation = OdGeMatrix3d::arbitraryXAxis(m_normal).angleTo(baseline, m_normal);
        if (horizontal == kAligned && m_widthFactor > 0.0)
            m_height = length / (unitLength * m_widthFactor);
        else if (m_height > 0.0)
            m_widthFactor = length / (unitLength * m_height);
        return;
    }
    const double width = unitLength * m_height * m_widthFactor;
    double along = 0.0; // from the alignment point back to the start of the baseline
    if (horizontal == kCenter || horizontal == kMiddle)
        along = -width / 2.0;
    else if (horizontal == kRight)
        along = -width;
    double across = 0.0; // from the alignment point down to the baseline
    if (horizontal == kMiddle || vertical == kVMiddle)
        across = -m_height / 2.0;
    else if (vertical == kTop)
        across = -m_height;
    else if (vertical == kBottom)
        across = m_height * kDescent;
    const OdGeVector3d dir = baselineDirection(m_rotation, m_normal);
    const OdGeVector3d up = m_normal.crossProduct(dir);
    m_position = m_alignmentPoint + dir * along + up * across;
}
