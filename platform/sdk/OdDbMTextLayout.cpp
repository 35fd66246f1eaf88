#include "OdDbMTextLayout.h"

#include "OdCmColor.h"
#include "OdDbDrawnCount.h"
#include "OdDbTextCodes.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdFont.h"
#include "OdGiWorldDraw.h"
#include "OdWorkAnswer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace {

// The characters of a paragraph text's contents, codes and all: each goes through the layout.
const OdDbDrawnCount kContents("MTEXT", "characters of its contents");

// Distance of baselines in letter heights at line spacing factor 1.
const double kLineAdvance = 5.0 / 3.0;
// Braces nested deeper than this keep the format they are in: the contents may hold any number.
const size_t kMaxNesting = 256;
// Runs of one format one paragraph text is drawn with, and lines it is laid out in, at most:
// past them the text goes on in the format it reached, and the lines past the last are left out,
// so that a paragraph of any contents takes bounded memory.
const size_t kMaxRuns = 65536;
const size_t kMaxLines = 100000;
// Letter heights a height code may set, as a part of the paragraph's own (relative codes) and at
// most, so that a code cannot make a paragraph of unbounded size.
const double kMaxScale = 1e4;
// Width factors and oblique angles (degrees either way) a code may set.
const double kMinWidthFactor = 0.01, kMaxWidthFactor = 100.0, kMaxOblique = 85.0;
// Where the lines under, over and through a text run, in letter heights above its baseline.
const double kUnderline = -0.2, kOverline = 1.2, kStrike = 0.5;
// A stacked fraction: the bar's height above the baseline and the gap to the letters, in letter
// heights of the text it stands in; the slash of a diagonal one is this wide.
const double kBar = 0.45, kStackGap = 0.1, kSlash = 0.4;

bool isParameterCode(char16_t c) {
    return c == u'f' || c == u'F' || c == u'H' || c == u'W' || c == u'Q' || c == u'T' || c == u'A' ||
           c == u'C' || c == u'c';
}

double parseNumber(const std::u16string& text, bool& relative) {
    std::string ascii;
    for (char16_t c : text)
        if (c < 128)
            ascii.push_back(static_cast<char>(c));
    relative = !ascii.empty() && (ascii.back() == 'x' || ascii.back() == 'X');
    if (relative)
        ascii.pop_back();
    char* end = nullptr;
    const double value = std::strtod(ascii.c_str(), &end);
    return end && *end == '\0' && !ascii.empty() ? value : NAN;
}

} // namespace

double odDbStyleWidthFactor(const OdDbObjectId& style) {
    OdDbTextStyleTableRecordPtr record = OdDbTextStyleTableRecord::cast(style.openObject());
    const double factor = record.isNull() ? 1.0 : record->xScale();
    return factor > 0.0 && std::isfinite(factor) ? factor : 1.0;
}

OdDbMTextLayout::OdDbMTextLayout(const OdString& contents, const OdDbMTextFrame& frame) : m_frame(frame) {
    if (!(m_frame.height > 0.0) || !std::isfinite(m_frame.height))
        m_frame.height = 0.2;
    if (!(m_frame.widthFactor > 0.0) || !std::isfinite(m_frame.widthFactor))
        m_frame.widthFactor = 1.0;
    m_up = m_frame.normal.crossProduct(m_frame.direction);
    read(contents);
}

double OdDbMTextLayout::measure(const OdString& text, double height, const Format& format) const {
    return odFontTextWidth(m_frame.font, text) * height * format.widthFactor;
}

void OdDbMTextLayout::measure(Piece& piece) const {
    const double h = piece.format.height;
    if (!piece.stack) {
        piece.width = measure(piece.text, h, piece.format);
        return;
    }
    const double upper = measure(piece.upper, h * kStackScale, piece.format),
                 lower = measure(piece.lower, h * kStackScale, piece.format);
    piece.width =
        piece.kind == u'#' ? upper + kSlash * h + lower : std::max(upper, lower) + 2 * kStackGap * h;
}

void OdDbMTextLayout::read(const OdString& contents) {
    const std::u16string s(contents.c_str());
    kContents.take(s.size());
    std::vector<Format> saved;
    std::vector<Paragraph> savedParagraphs;
    size_t deeper = 0; // braces past kMaxNesting
    Format format;
    format.height = m_frame.height;
    format.widthFactor = m_frame.widthFactor;
    std::u16string text;
    // The text gathered so far goes into pieces of words and of spaces, in the format it was in. A
    // text of many paragraphs takes a while: the work answers between two pieces.
    const auto flush = [&] {
        for (size_t at = 0; at < text.size();) {
            const bool space = text[at] == u' ';
            size_t end = at;
            while (end < text.size() && (text[end] == u' ') == space)
                ++end;
            Piece piece;
            piece.format = format;
            piece.text = OdString(text.substr(at, end - at));
            piece.space = space;
            measure(piece);
            add(std::move(piece));
            at = end;
            odWorkStep();
        }
        text.clear();
    };
    // A format changes only as long as the runs of one format keep within their bound.
    const auto mayChange = [&] {
        m_simplified = m_simplified || ++m_runs > kMaxRuns;
        return m_runs <= kMaxRuns;
    };
    // The text up to the ';' that ends a code's parameter, from i on; i is left on the ';'.
    const auto parameter = [&](size_t& i) {
        std::u16string value;
        while (i + 1 < s.size() && s[i + 1] != u';')
            value.push_back(s[++i]);
        ++i;
        return value;
    };
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c == u'{' || c == u'}') {
            flush();
            if (c == u'{' && saved.size() < kMaxNesting) {
                saved.push_back(format);
                savedParagraphs.push_back(m_paragraph);
            } else if (c == u'{') {
                ++deeper;
            } else if (deeper > 0) {
                --deeper;
            } else if (!saved.empty()) {
                format = saved.back();
                saved.pop_back();
                m_paragraph = savedParagraphs.back();
                savedParagraphs.pop_back();
            }
            continue;
        }
        if (c == u'\n' || (c == u'\\' && i + 1 < s.size() && (s[i + 1] == u'P' || s[i + 1] == u'N'))) {
            flush();
            endParagraph();
            if (c == u'\\' && s[i + 1] == u'N' && !m_lines.empty())
                m_lines.back().endsColumn = true;
            i += c == u'\\' ? 1 : 0;
            continue;
        }
        // "%%d", "%%c" and "%%p": the degree, diameter and plus-minus signs.
        if (c == u'%' && i + 2 < s.size() && s[i + 1] == u'%' && odDbTextSign(s[i + 2])) {
            text.push_back(odDbTextSign(s[i + 2]));
            i += 2;
            continue;
        }
        if (c != u'\\' || i + 1 >= s.size()) {
            text.push_back(c);
            continue;
        }
        const char16_t code = s[++i];
        switch (code) {
        case u'~':
            text.push_back(u' ');
            break;
        case u'\\':
        case u'{':
        case u'}':
            text.push_back(code);
            break;
        case u'L':
        case u'l':
        case u'O':
        case u'o':
        case u'K':
        case u'k': {
            flush();
            bool& which = (code == u'L' || code == u'l')   ? format.underline
                          : (code == u'O' || code == u'o') ? format.overline
                                                           : format.strike;
            if (mayChange())
                which = code == u'L' || code == u'O' || code == u'K';
            break;
        }
        case u'U':
            // "\U+XXXX": a character by its code point.
            if (i + 5 < s.size() && s[i + 1] == u'+') {
                const std::string hex(s.begin() + std::ptrdiff_t(i + 2), s.begin() + std::ptrdiff_t(i + 6));
                char* end = nullptr;
                const long point = std::strtol(hex.c_str(), &end, 16);
                if (end && *end == '\0') {
                    text.push_back(static_cast<char16_t>(point));
                    i += 5;
                }
            }
            break;
        case u'p': {
            const std::u16string items = parameter(i);
            flush();
            readParagraph(items);
            break;
        }
        case u'S': {
            const std::u16string value = parameter(i);
            flush();
            Piece piece;
            piece.format = format;
            piece.stack = true;
            // The first separator not escaped by a backslash parts the two; escapes are dropped.
            std::u16string part[2];
            int side = 0;
            for (size_t k = 0; k < value.size(); ++k) {
                const char16_t v = value[k];
                if (v == u'\\' && k + 1 < value.size()) {
                    part[side].push_back(value[++k]);
                } else if (side == 0 && (v == u'/' || v == u'^' || v == u'#')) {
                    piece.kind = v;
                    side = 1;
                } else {
                    part[side].push_back(v);
                }
            }
            piece.upper = OdString(part[0]);
            piece.lower = OdString(part[1]);
            measure(piece);
            if (mayChange())
                add(std::move(piece));
            break;
        }
        default:
            if (!isParameterCode(code))
                break; // a switch this layout does not draw
            const std::u16string value = parameter(i);
            bool relative = false;
            const double number = parseNumber(value, relative);
            if (!std::isfinite(number))
                break;
            flush();
            if (!mayChange())
                break;
            if (code == u'H' && number > 0.0) {
                const double height = relative ? format.height * number : number;
                format.height = std::clamp(height, m_frame.height / kMaxScale, m_frame.height * kMaxScale);
            } else if (code == u'W' && number > 0.0) {
                // A width factor, or a part of the one in force ("\W0.5x;").
                const double factor = relative ? format.widthFactor * number : number;
                format.widthFactor = std::clamp(factor, kMinWidthFactor, kMaxWidthFactor);
            } else if (code == u'Q' && !relative) {
                format.oblique =
                    std::clamp(number, -kMaxOblique, kMaxOblique) * 3.14159265358979323846 / 180.0;
            } else if (code == u'C' && number >= 0 && number <= 256 && !relative) {
                format.colored = true;
                format.color = static_cast<OdUInt16>(number);
                format.trueColor = 0;
            } else if (code == u'c' && number >= 0 && number <= 0xFFFFFF && !relative) {
                // Given as 0xBBGGRR.
                const auto bgr = static_cast<OdUInt32>(number);
                OdCmColor color;
                color.setRGB(std::uint8_t(bgr), std::uint8_t(bgr >> 8), std::uint8_t(bgr >> 16));
                format.colored = true;
                format.color = static_cast<OdUInt16>(color.colorIndex());
                format.trueColor = color.color();
            }
            break;
        }
    }
    flush();
    endParagraph();
}

// Lines are made as the pieces come: the spaces since the last word wait in m_gap and the word
// being read (pieces without a space between, in any formats) in m_word, until a space or the
// paragraph's end tells where the word ends; then it goes on the line, or starts the next one
// where it would run past the reference width (and the spaces before it go).
void OdDbMTextLayout::add(Piece piece) {
    if (!m_setTaken) {
        m_set = m_paragraph;
        m_setTaken = true;
    }
    if (!piece.space) {
        m_word.push_back(std::move(piece));
        return;
    }
    placeWord();
    m_gap.push_back(std::move(piece));
}

void OdDbMTextLayout::placeWord() {
    if (m_word.empty())
        return;
    const auto widthOf = [](const std::vector<Piece>& pieces) {
        double width = 0.0;
        for (const Piece& piece : pieces)
            width += piece.width;
        return width;
    };
    const double limit = m_frame.width > 0.0
                             ? (m_frame.width - lineIndent() - paragraphSet().right) + m_frame.width * 1e-9
                             : HUGE_VAL;
    if (m_hasWord && m_line.width + widthOf(m_gap) + widthOf(m_word) > limit) {
        pushLine();
    } else {
        for (Piece& piece : m_gap)
            append(std::move(piece));
    }
    for (Piece& piece : m_word)
        append(std::move(piece));
    m_gap.clear();
    m_word.clear();
    m_hasWord = true;
}

// Text after text in the same format joins it, so that a line draws as few texts as its formats
// allow.
void OdDbMTextLayout::append(Piece piece) {
    m_line.width += piece.width;
    m_line.height = std::max(m_line.height, piece.format.height);
    Piece* last = m_line.pieces.empty() ? nullptr : &m_line.pieces.back();
    if (last && !last->stack && !piece.stack && last->format == piece.format) {
        last->text += piece.text;
        last->width += piece.width;
        last->space = last->space && piece.space;
        return;
    }
    m_line.pieces.push_back(std::move(piece));
}

void OdDbMTextLayout::pushLine() {
    if (m_line.pieces.empty())
        m_line.height = m_frame.height;
    m_line.indent = lineIndent();
    m_line.right = paragraphSet().right;
    m_line.column = paragraphSet().column;
    m_firstLine = false;
    if (m_lines.size() < kMaxLines)
        m_lines.push_back(std::move(m_line));
    else
        m_simplified = true;
    m_line = Line();
}

// Spaces at the end of a paragraph show nothing.
void OdDbMTextLayout::endParagraph() {
    placeWord();
    m_gap.clear();
    pushLine();
    m_hasWord = false;
    m_firstLine = true;
    m_setTaken = false;
}

// Items of a paragraph code, one after the other, commas between: "i" the first line's indent
// from the others', "l" the others' from the left, "r" the indent from the right, each in letter
// heights of the paragraph ("*" for none); "q" and a letter the alignment (l, r, c; j and d
// justified, set as left; "*" the attachment point's own); "x" only marks the extended form and
// "t" tab stops to the end, which go with tabs this layout does not draw.
void OdDbMTextLayout::readParagraph(const std::u16string& items) {
    const auto number = [&](size_t& at) {
        std::string ascii;
        while (at < items.size() && items[at] < 128 && items[at] != u',' &&
               (std::isdigit(items[at]) || items[at] == u'.' || items[at] == u'-' || items[at] == u'+' ||
                items[at] == u'e' || items[at] == u'E'))
            ascii.push_back(static_cast<char>(items[at++]));
        if (at < items.size() && items[at] == u'*')
            ++at;
        const double value = std::strtod(ascii.c_str(), nullptr);
        return std::isfinite(value) ? std::clamp(value, -kMaxScale, kMaxScale) * m_frame.height : 0.0;
    };
    double firstFromLeft = m_paragraph.first - m_paragraph.left;
    for (size_t at = 0; at < items.size();) {
        const char16_t item = items[at++];
        if (item == u'i') {
            firstFromLeft = number(at);
        } else if (item == u'l') {
            m_paragraph.left = number(at);
        } else if (item == u'r') {
            m_paragraph.right = number(at);
        } else if (item == u'q' && at < items.size()) {
            const char16_t how = items[at++];
            m_paragraph.column = how == u'c' ? 1 : how == u'r' ? 2 : how == u'*' ? -1 : 0;
        } else if (item == u't') {
            break;
        }
    }
    m_paragraph.first = m_paragraph.left + firstFromLeft;
}

std::vector<OdString> OdDbMTextLayout::plainLines() const {
    std::vector<OdString> lines;
    for (const Line& line : m_lines) {
        OdString text;
        for (const Piece& piece : line.pieces)
            text += piece.stack ? piece.upper + OdString("/") + piece.lower : piece.text;
        lines.push_back(text);
    }
    return lines;
}

bool OdDbMTextLayout::begin(OdGiWorldDraw* wd) const {
    if (m_simplified)
        wd->drewSimplified(kOdGiSimplerText);
    if (m_lines.empty())
        return false;
    wd->subEntityTraits().setTextFont(m_frame.font);
    return true;
}

double OdDbMTextLayout::advanceTo(const Line& line) const {
    return line.height * kLineAdvance * m_frame.lineSpacingFactor;
}

void OdDbMTextLayout::draw(OdGiWorldDraw* wd) const {
    if (begin(wd))
        drawLines(wd, 0, m_lines.size(), m_frame.location);
}

void OdDbMTextLayout::drawColumns(OdGiWorldDraw* wd, const std::vector<double>& heights, double advance,
                                  bool restInLast) const {
    if (!begin(wd))
        return;
    size_t first = 0;
    for (size_t column = 0; first < m_lines.size() && !wd->regenAbort(); ++column) {
        const size_t which = std::min(column, heights.empty() ? 0 : heights.size() - 1);
        const bool rest = heights.empty() || (restInLast && column + 1 >= heights.size());
        const double height = heights.empty() ? HUGE_VAL : heights[which];
        size_t last = first + 1;
        for (double down = m_lines[first].height; last < m_lines.size() && !m_lines[last - 1].endsColumn;
             ++last) {
            down += advanceTo(m_lines[last]);
            if (!rest && down > height * (1.0 + 1e-9))
                break;
        }
        drawLines(wd, first, last, m_frame.location + m_frame.direction * (advance * double(column)));
        first = last;
    }
}

void OdDbMTextLayout::drawLines(OdGiWorldDraw* wd, size_t first, size_t last,
                                const OdGePoint3d& location) const {
    // The baseline of each line below the top, and the height of the whole.
    std::vector<double> baselines;
    double down = m_lines[first].height;
    for (size_t i = first; i < last; ++i) {
        if (i > first)
            down += advanceTo(m_lines[i]);
        baselines.push_back(down);
    }
    const int attached = (m_frame.attachment - 1) % 3, row = (m_frame.attachment - 1) / 3;
    const double top = row == 0 ? 0.0 : (row == 1 ? down / 2 : down);
    for (size_t i = first; i < last && !wd->regenAbort(); ++i) {
        const Line& line = m_lines[i];
        // Aligned within the reference width less the indents, the attachment point's column
        // being its left edge, its middle or its right edge.
        const int column = line.column >= 0 ? line.column : attached;
        const double leftEdge = attached == 0 ? 0.0 : (attached == 1 ? -m_frame.width / 2 : -m_frame.width);
        const double from = leftEdge + line.indent, to = leftEdge + m_frame.width - line.right;
        double x = column == 0 ? from : (column == 1 ? (from + to - line.width) / 2 : to - line.width);
        const OdGePoint3d start = location + m_up * (top - baselines[i - first]);
        for (const Piece& piece : line.pieces) {
            if (!piece.space || piece.format.underline || piece.format.overline || piece.format.strike)
                drawPiece(wd, piece, start + m_frame.direction * x);
            x += piece.width;
        }
    }
}

void OdDbMTextLayout::drawText(OdGiWorldDraw* wd, const OdGePoint3d& at, double height, const Format& format,
                               const OdString& text) const {
    if (!text.isEmpty())
        wd->geometry().text(at, m_frame.normal, m_frame.direction, height, format.widthFactor, format.oblique,
                            text);
}

void OdDbMTextLayout::drawLine(OdGiWorldDraw* wd, const OdGePoint3d& from, const OdGePoint3d& to) const {
    const OdGePoint3d ends[2] = {from, to};
    wd->geometry().polyline(2, ends);
}

void OdDbMTextLayout::drawPiece(OdGiWorldDraw* wd, const Piece& piece, const OdGePoint3d& at) const {
    OdGiSubEntityTraits& traits = wd->subEntityTraits();
    const OdUInt16 color = traits.color();
    const OdUInt32 trueColor = traits.trueColor();
    if (piece.format.colored) {
        traits.setColor(piece.format.color);
        traits.setTrueColor(piece.format.trueColor);
    }
    const double h = piece.format.height;
    const OdGeVector3d& x = m_frame.direction;
    if (!piece.stack) {
        // Spaces at either end are drawn as the room they take.
        const std::u16string text(piece.text.c_str());
        const size_t first = text.find_first_not_of(u' '), last = text.find_last_not_of(u' ');
        if (first != std::u16string::npos)
            drawText(wd, at + x * measure(OdString(text.substr(0, first)), h, piece.format), h, piece.format,
                     OdString(text.substr(first, last + 1 - first)));
    } else {
        const double s = h * kStackScale;
        const Format& f = piece.format;
        const double upper = measure(piece.upper, s, f), lower = measure(piece.lower, s, f);
        if (piece.kind == u'#') {
            drawText(wd, at + m_up * ((1.0 - kStackScale) * h), s, f, piece.upper);
            drawLine(wd, at + x * upper - m_up * (kStackGap * h), at + x * (upper + kSlash * h) + m_up * h);
            drawText(wd, at + x * (upper + kSlash * h), s, f, piece.lower);
        } else {
            drawText(wd, at + x * ((piece.width - upper) / 2) + m_up * ((kBar + kStackGap) * h), s, f,
                     piece.upper);
            drawText(wd, at + x * ((piece.width - lower) / 2) + m_up * ((kBar - kStackGap) * h - s), s, f,
                     piece.lower);
            if (piece.kind == u'/')
                drawLine(wd, at + m_up * (kBar * h), at + x * piece.width + m_up * (kBar * h));
        }
    }
    for (const auto& [on, height] :
         {std::make_pair(piece.format.underline, kUnderline),
          std::make_pair(piece.format.overline, kOverline), std::make_pair(piece.format.strike, kStrike)})
        if (on)
            drawLine(wd, at + m_up * (height * h), at + x * piece.width + m_up * (height * h));
    if (piece.format.colored) {
        traits.setColor(color);
        traits.setTrueColor(trueColor);
    }
}
