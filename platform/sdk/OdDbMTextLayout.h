#pragma once
// A paragraph text laid out as it is drawn. Its contents are read into pieces of one format each
// (colour by index or true colour, letter height, width factor, oblique angle, underline,
// overline, strike-through; braces keep a format change within them) and stacked fractions ("\S1/2;" over a
// bar, "\S1^2;" without one, "\S1#2;" beside a slash), the pieces are broken into lines between words at the
// reference width, and the lines are placed by the attachment point, each line as high as its highest
// letters. Paragraph texts and the text of a multileader draw through it.

#include "OdDbObjectId.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"
#include "OdString.h"

#include <vector>

class OdFont;
class OdGiWorldDraw;

// Where and how a paragraph text is set.
struct OdDbMTextFrame {
    OdGePoint3d location;
    OdGeVector3d normal = OdGeVector3d::kZAxis;
    OdGeVector3d direction = OdGeVector3d::kXAxis; // of the lines, a unit vector in the plane
    double height = 0.2;                           // of the letters where the contents set none
    double width = 0.0;                            // the reference width; 0 breaks no line
    double widthFactor = 1.0;
    int attachment = 1; // 1 top left ... 9 bottom right, row by row
    double lineSpacingFactor = 1.0;
    const OdFont* font = nullptr;
};

// The width factor of a text style, which paragraph texts in it take as theirs: 1 for none.
double odDbStyleWidthFactor(const OdDbObjectId& style);

class OdDbMTextLayout {
public:
    OdDbMTextLayout(const OdString& contents, const OdDbMTextFrame& frame);

    // The lines as plain text: a stacked fraction as "1/2".
    std::vector<OdString> plainLines() const;
    // Draws the lines: their texts, the lines under and over them, the bars of fractions; a
    // piece in a colour of its own is drawn in it.
    void draw(OdGiWorldDraw* wd) const;
    // Draws the lines flowing through columns side by side, `advance` apart along the lines (a
    // column's width and its gutter). Each column takes the lines whose baselines lie within its
    // height, the heights given in turn; past the last height the columns repeat it, or with
    // restInLast the last column takes the rest. A column break ("\N") ends a column, and a
    // column takes one line at least.
    void drawColumns(OdGiWorldDraw* wd, const std::vector<double>& heights, double advance,
                     bool restInLast) const;

    // Letters of a stacked fraction are this part of the height they stand in.
    static constexpr double kStackScale = 0.7;

private:
    struct Format {
        double height = 0.0;
        double widthFactor = 1.0;
        double oblique = 0.0; // radians, positive leaning right
        bool colored = false; // the colour below, not the entity's
        OdUInt16 color = 256;
        OdUInt32 trueColor = 0;
        bool underline = false, overline = false, strike = false;
        bool operator==(const Format& o) const {
            return height == o.height && widthFactor == o.widthFactor && oblique == o.oblique &&
                   colored == o.colored && color == o.color && trueColor == o.trueColor &&
                   underline == o.underline && overline == o.overline && strike == o.strike;
        }
    };
    // A run of text in one format, a run of spaces, or a stacked fraction.
    struct Piece {
        Format format;
        OdString text;
        bool space = false;
        bool stack = false;
        OdString upper, lower;
        char16_t kind = u'/'; // of a stack: '/', '^' or '#'
        double width = 0.0;   // along the line, in drawing units
    };
    // How a paragraph's lines are set ("\pxi-3,l5,r2,qc;"): the indents of its first line and of
    // the others from the left of the reference width, the indent from its right (in drawing
    // units), and the column of the attachment point its lines are aligned as, -1 for the
    // attachment point's own.
    struct Paragraph {
        double first = 0.0, left = 0.0, right = 0.0;
        int column = -1;
    };
    struct Line {
        std::vector<Piece> pieces;
        double width = 0.0;
        double height = 0.0;     // of its highest letters
        bool endsColumn = false; // a column break follows it
        double indent = 0.0, right = 0.0;
        int column = -1;
    };

    void read(const OdString& contents);
    // Sets the paragraph's indents and alignment from the items of a "\p" code.
    void readParagraph(const std::u16string& items);
    // How the paragraph being read is set: as the codes in force at its first text set it (a
    // paragraph in braces keeps the codes inside them), as they are now before it has any.
    const Paragraph& paragraphSet() const { return m_setTaken ? m_set : m_paragraph; }
    // The indent of the line being filled from the left.
    double lineIndent() const { return m_firstLine ? paragraphSet().first : paragraphSet().left; }
    // The pieces read go into lines, broken between words at the reference width.
    void add(Piece piece);
    void placeWord();
    void append(Piece piece);
    void pushLine();
    void endParagraph();
    // Whether there is anything to draw; says so when the text is drawn in part.
    bool begin(OdGiWorldDraw* wd) const;
    // How far below the previous line's baseline a line's baseline lies.
    double advanceTo(const Line& line) const;
    // Draws lines [first, last) as a block whose attachment point is at location.
    void drawLines(OdGiWorldDraw* wd, size_t first, size_t last, const OdGePoint3d& location) const;
    double measure(const OdString& text, double height, const Format& format) const;
    void measure(Piece& piece) const;
    // Draws one piece whose baseline starts at x along the line and y up from it.
    void drawPiece(OdGiWorldDraw* wd, const Piece& piece, const OdGePoint3d& at) const;
    void drawText(OdGiWorldDraw* wd, const OdGePoint3d& at, double height, const Format& format,
                  const OdString& text) const;
    void drawLine(OdGiWorldDraw* wd, const OdGePoint3d& from, const OdGePoint3d& to) const;

    OdDbMTextFrame m_frame;
    OdGeVector3d m_up;
    std::vector<Line> m_lines;
    // While the contents are read: the line being filled, the spaces and the word not yet placed
    // on it, whether it has a word, and how many runs of one format were read.
    Line m_line;
    std::vector<Piece> m_gap, m_word;
    bool m_hasWord = false;
    Paragraph m_paragraph, m_set;
    bool m_setTaken = false;
    bool m_firstLine = true; // of its paragraph
    size_t m_runs = 0;
    bool m_simplified = false; // more runs or lines than are drawn
};
