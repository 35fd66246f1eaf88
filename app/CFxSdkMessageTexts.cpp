/*
 * Turns a numeric result or check code of the drawing SDK into text for display. Text first asks
 * the ranges whether the code has a text at all, then looks in the small table of special rows,
 * then in the sorted table of plain rows, and last asks the SDK itself. Format builds on Text and
 * fills the printf conversions from the caller's arguments. The tables are constant and hold
 * source texts that are translated at each call, so no state is kept here and a newly installed
 * translator takes effect with the next call.
 */
#include "CFxSdkMessageTexts.h"

#include "OdError.h"

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <iterator>

namespace {

// Qt looks a translation up by context and source text together, so this must equal the context
// written in each QT_TRANSLATE_NOOP below. The macro needs a literal there, because the extraction
// tool reads it from the source. A row marked with another context would not be found and would
// stay in English.
const char kContext[] = "CODASystemServices";

// How a code's text is made from its row.
enum class TextKind {
    Translated,   // the source text, translated
    Keywords,     // translated, then %1 (and %2) replaced by untranslated keywords
    KeywordAfter, // translated, then a blank and an untranslated keyword appended
    Fixed         // used as it stands, never translated
};

// A text that needs more than a plain lookup. Both keyword kinds need keyword1; a fixed row has
// neither keyword. The rows may stand in any order, since FindSpecial scans them from the start.
struct TextRow {
    unsigned int code;
    // QT_TRANSLATE_NOOP only marks the literal for extraction and leaves the English text in the
    // table; Translate does the lookup later. The fixed rows carry no mark, so they are not
    // offered to translators.
    const char* source;
    TextKind kind;
    // Kept apart from the source text, so that a translator can move its marker but not change the
    // word. Codes 471 and 473 share one source, and so one translation, and differ only in this
    // field: ByBlock and ByLayer.
    const char* keyword1;
    // Null unless the source holds %2, which only 524 and 526 do. Their keywords stand in opposite
    // order: 524 names ByBlock first, 526 ByLayer.
    const char* keyword2;
};

// Texts whose keywords "ByBlock" and "ByLayer" stay in English, and texts that are never translated.
const TextRow kSpecialTexts[] = {
    {273, "eGuidNoAddress", TextKind::Fixed, nullptr, nullptr},
    {470, QT_TRANSLATE_NOOP("CODASystemServices", "LineStyle %1 has invalid name \"%ls\""),
     TextKind::Keywords, "ByBlock", nullptr},
    {471, QT_TRANSLATE_NOOP("CODASystemServices", "LineStyle %1 placed in ordinary list"), TextKind::Keywords,
     "ByBlock", nullptr},
    {472, QT_TRANSLATE_NOOP("CODASystemServices", "LineStyle %1 has invalid name %ls"), TextKind::Keywords,
     "ByLayer", nullptr},
    {473, QT_TRANSLATE_NOOP("CODASystemServices", "LineStyle %1 placed in ordinary list"), TextKind::Keywords,
     "ByLayer", nullptr},
    {508, "Set to default layer \"%ls\"", TextKind::Fixed, nullptr, nullptr},
    {509, "Set to default line style \"%ls\"", TextKind::Fixed, nullptr, nullptr},
    {524, QT_TRANSLATE_NOOP("CODASystemServices", "Not 1..255, %1, or %2"), TextKind::Keywords, "ByBlock",
     "ByLayer"},
    {526,
     QT_TRANSLATE_NOOP("CODASystemServices",
                       "Not %1, %2, ByPen, Foreground, LayerOff, LayerFrozen, None, ByColor, or ByACI"),
     TextKind::Keywords, "ByLayer", "ByBlock"},
    {547, QT_TRANSLATE_NOOP("CODASystemServices", "Set to %1"), TextKind::Keywords, "ByLayer", nullptr},
    {548, QT_TRANSLATE_NOOP("CODASystemServices", "Set to %1"), TextKind::Keywords, "ByLayer", nullptr},
    {771, QT_TRANSLATE_NOOP("CODASystemServices", "LineStyle"), TextKind::KeywordAfter, "ByBlock", nullptr},
    {772, QT_TRANSLATE_NOOP("CODASystemServices", "LineStyle"), TextKind::KeywordAfter, "ByLayer", nullptr},
};

// The result codes the drawing SDK describes, and its diagnostics with their printf conversions.
const struct {
    // Rows must stand in ascending order of code, because FindPlain searches by halving and could
    // miss a row that is out of place. The code of a new row must also lie inside kCodesWithText,
    // or Text returns before it looks here, and must have no row in kSpecialTexts, which is asked
    // first.
    unsigned int code;
    // The conversions are filled by Format in the order they stand, so the text fixes which
    // arguments a caller passes: 456 takes two integers, 478 two strings. A translation must keep
    // their number, types and order.
    const char* source;
} kPlainTexts[] = {
    {0, QT_TRANSLATE_NOOP("CODASystemServices", "No error")},
    {1, QT_TRANSLATE_NOOP("CODASystemServices", "Not implemented")},
    {3, QT_TRANSLATE_NOOP("CODASystemServices", "Not implemented yet")},
    {4, QT_TRANSLATE_NOOP("CODASystemServices", "Not Applicable")},
    {5, QT_TRANSLATE_NOOP("CODASystemServices", "Invalid input")},
    {6, QT_TRANSLATE_NOOP("CODASystemServices", "Ambiguous input")},
    {7, QT_TRANSLATE_NOOP("CODASystemServices", "Invalid index")},
    {8, QT_TRANSLATE_NOOP("CODASystemServices", "Key not found")},
    {9, QT_TRANSLATE_NOOP("CODASystemServices", "Duplicate key")},
    {10, QT_TRANSLATE_NOOP("CODASystemServices", "Out of memory")},
    {11, QT_TRANSLATE_NOOP("CODASystemServices", "Null object pointer")},
    {12, QT_TRANSLATE_NOOP("CODASystemServices", "Null object Id")},
    {13, QT_TRANSLATE_NOOP("CODASystemServices", "Not that kind of class")},
    {14, QT_TRANSLATE_NOOP("CODASystemServices", "Invalid result buffer")},
    {15, QT_TRANSLATE_NOOP("CODASystemServices", "Invalid DXF code")},
    {16, QT_TRANSLATE_NOOP("CODASystemServices", "Object was erased")},
    {17, QT_TRANSLATE_NOOP("CODASystemServices", "Object was open for read")},
    {18, QT_TRANSLATE_NOOP("CODASystemServices", "Object was open for write")},
    {19, QT_TRANSLATE_NOOP("CODASystemServices", "Object is not open for write")},
    {20, QT_TRANSLATE_NOOP("CODASystemServices", "Object is not open for read")},
    {21, QT_TRANSLATE_NOOP("CODASystemServices", "Object is already in a database")},
    {22, QT_TRANSLATE_NOOP("CODASystemServices", "Object is not in a database")},
    {23, QT_TRANSLATE_NOOP("CODASystemServices", "No database")},
    {24, QT_TRANSLATE_NOOP("CODASystemServices", "Wrong database")},
    {25, QT_TRANSLATE_NOOP("CODASystemServices", "Invalid open state")},
    {26, QT_TRANSLATE_NOOP("CODASystemServices", "Object was permanently erased")},
    {27, QT_TRANSLATE_NOOP("CODASystemServices", "Lock violation")},
    {28, QT_TRANSLATE_NOOP("CODASystemServices", "File not found")},
    {35, QT_TRANSLATE_NOOP("CODASystemServices", "Invalid Extents")},
    {46, QT_TRANSLATE_NOOP("CODASystemServices", "Unexpected end of file")},
    {47, QT_TRANSLATE_NOOP("CODASystemServices", "File access error")},
    {48, QT_TRANSLATE_NOOP("CODASystemServices", "Can't open file")},
    {49, QT_TRANSLATE_NOOP("CODASystemServices", "File write error")},
    {50, QT_TRANSLATE_NOOP("CODASystemServices", "Internal file error")},
    {51, QT_TRANSLATE_NOOP("CODASystemServices", "No filename")},
    {52, QT_TRANSLATE_NOOP("CODASystemServices", "Invalid file version")},
    {53, QT_TRANSLATE_NOOP("CODASystemServices", "CRC does not match")},
    {60, QT_TRANSLATE_NOOP("CODASystemServices", "Invalid key")},
    {61, QT_TRANSLATE_NOOP("CODASystemServices", "Invalid drawing version")},
    {70, QT_TRANSLATE_NOOP("CODASystemServices", "Module not found")},
    {126, QT_TRANSLATE_NOOP("CODASystemServices", "Invalid RegApp")},
    {129, QT_TRANSLATE_NOOP("CODASystemServices", "Iterator done")},
    {211, QT_TRANSLATE_NOOP("CODASystemServices", "Null Extents")},
    {254, QT_TRANSLATE_NOOP("CODASystemServices", "Not initialized yet")},
    {313, QT_TRANSLATE_NOOP("CODASystemServices", "Extended error")},
    {451, QT_TRANSLATE_NOOP("CODASystemServices", "Sheet %d")},
    {455, QT_TRANSLATE_NOOP("CODASystemServices", "%d objects checked")},
    {456, QT_TRANSLATE_NOOP("CODASystemServices", "Total errors found during check %d, fixed %d")},
    {457, QT_TRANSLATE_NOOP("CODASystemServices", "%ls Dictionary")},
    {458, QT_TRANSLATE_NOOP("CODASystemServices", "%ls Table")},
    {460, QT_TRANSLATE_NOOP("CODASystemServices", "Layer 0 has invalid index %d")},
    {461, QT_TRANSLATE_NOOP("CODASystemServices", "LineStyle %ls missing")},
    {462, QT_TRANSLATE_NOOP("CODASystemServices", "LineStyle Continuous has invalid index %d")},
    {465, QT_TRANSLATE_NOOP("CODASystemServices", "Internal RegApp has invalid index %d")},
    {475, QT_TRANSLATE_NOOP("CODASystemServices", "%ls dictionary missing")},
    {476, QT_TRANSLATE_NOOP("CODASystemServices", "Sheet Id %ls")},
    {477, QT_TRANSLATE_NOOP("CODASystemServices", "Sheet %ls associated with invalid BlockTableRecord")},
    {478, QT_TRANSLATE_NOOP("CODASystemServices",
                            "Sheet %ls associated with BlockTableRecord %ls that doesn't point back")},
    {479, QT_TRANSLATE_NOOP("CODASystemServices", "System Variable \"%ls\"")},
    {480, QT_TRANSLATE_NOOP("CODASystemServices", "Overall viewport Id %ls")},
    {487, QT_TRANSLATE_NOOP("CODASystemServices", "Not %g")},
    {488, QT_TRANSLATE_NOOP("CODASystemServices", "Not %d")},
    {493, QT_TRANSLATE_NOOP("CODASystemServices", "Not %d..%d")},
    {494, QT_TRANSLATE_NOOP("CODASystemServices", "Not %g..%g")},
    {495, QT_TRANSLATE_NOOP("CODASystemServices", "Not %f..%f degrees")},
    {496, QT_TRANSLATE_NOOP("CODASystemServices", "Not >= %d")},
    {497, QT_TRANSLATE_NOOP("CODASystemServices", "Not <= %d")},
    {499, QT_TRANSLATE_NOOP("CODASystemServices", "%ls")},
    {500, QT_TRANSLATE_NOOP("CODASystemServices", "Not %d or %d")},
    {501, QT_TRANSLATE_NOOP("CODASystemServices", "Not %d, %d, %d, or %d")},
    {503, QT_TRANSLATE_NOOP("CODASystemServices", "Set to %g")},
    {504, QT_TRANSLATE_NOOP("CODASystemServices", "Set to %d")},
    {505, QT_TRANSLATE_NOOP("CODASystemServices", "Set to %ls")},
    {506, QT_TRANSLATE_NOOP("CODASystemServices", "Set to %f degrees")},
    {507, QT_TRANSLATE_NOOP("CODASystemServices", "Set to %d")},
    {511, QT_TRANSLATE_NOOP("CODASystemServices", "Set to %#x")},
    {522, QT_TRANSLATE_NOOP("CODASystemServices", "Color index %d")},
    {523, QT_TRANSLATE_NOOP("CODASystemServices", "Color method %d")},
    {527, QT_TRANSLATE_NOOP("CODASystemServices", "%ls")},
    {528, QT_TRANSLATE_NOOP("CODASystemServices", "%ls - %d")},
    {529, QT_TRANSLATE_NOOP("CODASystemServices", "%ls - %g")},
    {530, QT_TRANSLATE_NOOP("CODASystemServices", "%ls - \"%ls\"")},
    {532, QT_TRANSLATE_NOOP("CODASystemServices", "LayerId %ls")},
    {533, QT_TRANSLATE_NOOP("CODASystemServices", "LineStyle Id %ls")},
    {534, QT_TRANSLATE_NOOP("CODASystemServices", "LineStyle name \"%ls\"")},
    {535, QT_TRANSLATE_NOOP("CODASystemServices", "PlotStyleName Id %ls")},
    {536, QT_TRANSLATE_NOOP("CODASystemServices", "Reactor Id %ls")},
    {537, QT_TRANSLATE_NOOP("CODASystemServices", "Extension dictionary Id %ls")},
    {538, QT_TRANSLATE_NOOP("CODASystemServices", "Owner Id %ls")},
    {539, QT_TRANSLATE_NOOP("CODASystemServices", "Class version %d")},
    {540, QT_TRANSLATE_NOOP("CODASystemServices", "XData item RegApp \"%ls\"")},
    {541, QT_TRANSLATE_NOOP("CODASystemServices", "XData handle %ls")},
    {542, QT_TRANSLATE_NOOP("CODASystemServices", "XData contains invalid groupcode %d")},
    {543, QT_TRANSLATE_NOOP("CODASystemServices", "XData size (%d) exceeded")},
    {544, QT_TRANSLATE_NOOP("CODASystemServices", "XData %d (%g,%g,%g)")},
    {545, QT_TRANSLATE_NOOP("CODASystemServices", "Unable to open entry object %ls")},
    {546, QT_TRANSLATE_NOOP("CODASystemServices", "Duplicate record cloning (merge) flag (%d)")},
    {549, QT_TRANSLATE_NOOP("CODASystemServices", "MaterialId %ls")},
    {553, QT_TRANSLATE_NOOP("CODASystemServices", "Associative entity %ls")},
    {554, QT_TRANSLATE_NOOP("CODASystemServices", "Associative entity %ls is Hatch")},
    {555, QT_TRANSLATE_NOOP("CODASystemServices", "Associative entity %ls missing Hatch as reactor")},
    {564, QT_TRANSLATE_NOOP("CODASystemServices", "Line spacing style (%d)")},
    {565, QT_TRANSLATE_NOOP("CODASystemServices", "Attachment point (%d)")},
    {566, QT_TRANSLATE_NOOP("CODASystemServices", "Drawing direction (%d)")},
    {567, QT_TRANSLATE_NOOP("CODASystemServices", "Line spacing factor (%g)")},
    {569, QT_TRANSLATE_NOOP("CODASystemServices", "Extension dictionary entry \"%ls\" %ls")},
    {570, QT_TRANSLATE_NOOP("CODASystemServices", "Justification (%d)")},
    {571, QT_TRANSLATE_NOOP("CODASystemServices", "Scale (%g)")},
    {572, QT_TRANSLATE_NOOP("CODASystemServices", "RLineStyleId %ls")},
    {573, QT_TRANSLATE_NOOP("CODASystemServices", "The number of elements in style (%d)")},
    {575, QT_TRANSLATE_NOOP("CODASystemServices", "Start angle %g")},
    {576, QT_TRANSLATE_NOOP("CODASystemServices", "End angle %g")},
    {577, QT_TRANSLATE_NOOP("CODASystemServices", "Segments amount %d")},
    {578, QT_TRANSLATE_NOOP("CODASystemServices", "Element(%d) LineStyle Id %ls")},
    {579, QT_TRANSLATE_NOOP("CODASystemServices", "Element(%d) has invalid color")},
    {580, QT_TRANSLATE_NOOP("CODASystemServices", "RLine Style name \"%ls\"")},
    {581, QT_TRANSLATE_NOOP("CODASystemServices", "Number of points in clipping boundary %d")},
    {582, QT_TRANSLATE_NOOP("CODASystemServices", "An image entity's reactor \"%ls\"")},
    {583, QT_TRANSLATE_NOOP("CODASystemServices", "Tilemode Viewport Corners (%g,%g)..(%g,%g)")},
    {586, QT_TRANSLATE_NOOP("CODASystemServices", "Snap X increment %g")},
    {587, QT_TRANSLATE_NOOP("CODASystemServices", "Snap Y increment %g")},
    {588, QT_TRANSLATE_NOOP("CODASystemServices", "Grid X increment %g")},
    {589, QT_TRANSLATE_NOOP("CODASystemServices", "Grid Y increment %g")},
    {590, QT_TRANSLATE_NOOP("CODASystemServices", "ViewWidth %g")},
    {591, QT_TRANSLATE_NOOP("CODASystemServices", "ViewHeight %g")},
    {592, QT_TRANSLATE_NOOP("CODASystemServices", "LensLength %g")},
    {594, QT_TRANSLATE_NOOP("CODASystemServices", "ViewMode %d")},
    {595, QT_TRANSLATE_NOOP("CODASystemServices", "RenderMode %d")},
    {596, QT_TRANSLATE_NOOP("CODASystemServices", "TwistAngle %g")},
    {597, QT_TRANSLATE_NOOP("CODASystemServices", "Height (%g)")},
    {598, QT_TRANSLATE_NOOP("CODASystemServices", "Width (%g)")},
    {602, QT_TRANSLATE_NOOP("CODASystemServices", "Viewport center (%g. %g)")},
    {608, QT_TRANSLATE_NOOP("CODASystemServices", "BlockBegin OwnerId %ls")},
    {611, QT_TRANSLATE_NOOP("CODASystemServices", "BlockEnd OwnerId %ls")},
    {612, QT_TRANSLATE_NOOP("CODASystemServices", "ObjectId %ls is not an OdDbSortentsTable object")},
    {614, QT_TRANSLATE_NOOP("CODASystemServices", "\"%ls\" record name \"%ls\"")},
    {618, QT_TRANSLATE_NOOP("CODASystemServices", "Duplicate record name \"%ls\"")},
    {619, QT_TRANSLATE_NOOP("CODASystemServices",
                            "Is dependent on a Reference, but Reference SymbolRecord (%ls)")},
    {620, QT_TRANSLATE_NOOP("CODASystemServices",
                            "Is not dependent on a Reference, but ReferenceSymbolId (%ls) is not Null")},
    {621,
     QT_TRANSLATE_NOOP("CODASystemServices", "Is dependent on a Reference, but ReferenceSymbolId (%ls)")},
    {622,
     QT_TRANSLATE_NOOP(
         "CODASystemServices",
         "Is not dependent on a Refernce, but ReferenceSymbolId (%ls) is valid and name has vertical bar")},
    {623, QT_TRANSLATE_NOOP("CODASystemServices",
                            "Is dependent on a Reference, but name (%ls) has no vertical bar")},
    {636, QT_TRANSLATE_NOOP("CODASystemServices", "Last height %g")},
    {637, QT_TRANSLATE_NOOP("CODASystemServices", "Scale factor %g not in range")},
    {638, QT_TRANSLATE_NOOP("CODASystemServices", "Text size %g not in range")},
    {641, QT_TRANSLATE_NOOP("CODASystemServices", "File section \"%ls\" has invalid data")},
    {642, QT_TRANSLATE_NOOP("CODASystemServices", "Unknown System Variable %ls")},
    {643, QT_TRANSLATE_NOOP("CODASystemServices", "Unknown Symbol Table %ls")},
    {645, QT_TRANSLATE_NOOP("CODASystemServices", "Dimension overrides data with group code %d")},
    {647, QT_TRANSLATE_NOOP("CODASystemServices", "Dimension block rotation (%g)")},
    {648, QT_TRANSLATE_NOOP("CODASystemServices", "Dimension oblique angle (%g)")},
    {649, QT_TRANSLATE_NOOP("CODASystemServices", "Dimension text rotation (%g)")},
    {656, QT_TRANSLATE_NOOP("CODASystemServices", "Annotation Id %ls")},
    {657, QT_TRANSLATE_NOOP("CODASystemServices", "Dimension Style %ls")},
    {659, QT_TRANSLATE_NOOP("CODASystemServices", "Height (%g)")},
    {660, QT_TRANSLATE_NOOP("CODASystemServices", "WidthFactor (%g)")},
    {661, QT_TRANSLATE_NOOP("CODASystemServices", "ObliqueAngle (%g)")},
    {662, QT_TRANSLATE_NOOP("CODASystemServices", "Text Style (%ls)")},
    {663, QT_TRANSLATE_NOOP("CODASystemServices", "Dimension Id %ls")},
    {664, QT_TRANSLATE_NOOP("CODASystemServices",
                            "Entity %ls in group does not have group as persistent reactor")},
    {666, QT_TRANSLATE_NOOP("CODASystemServices", "Has only %d vertices")},
    {667, QT_TRANSLATE_NOOP("CODASystemServices", "%d vertices added")},
    {668, QT_TRANSLATE_NOOP("CODASystemServices", "Layer %ls doesn't match to owner")},
    {669, QT_TRANSLATE_NOOP("CODASystemServices", "LineStyle %ls doesn't match to owner")},
    {670, QT_TRANSLATE_NOOP("CODASystemServices", "Color %d doesn't match to owner")},
    {672, QT_TRANSLATE_NOOP("CODASystemServices", "Curves and smooth surface type (%d)")},
    {673, QT_TRANSLATE_NOOP("CODASystemServices", "Has %d vertices, but %d bulges")},
    {676, QT_TRANSLATE_NOOP("CODASystemServices", "Has %d vertices, but %d widths")},
    {679, QT_TRANSLATE_NOOP("CODASystemServices", "Has %d vertices, but %d vertex identifiers")},
    {683, QT_TRANSLATE_NOOP("CODASystemServices", "Entry object %ls")},
    {684, QT_TRANSLATE_NOOP("CODASystemServices", "Cross references %ls in entities list")},
    {685, QT_TRANSLATE_NOOP("CODASystemServices", "Multiple entries of reference %ls")},
    {686, QT_TRANSLATE_NOOP("CODASystemServices",
                            "Last entity %ls does not match to last reference %ls in container")},
    {687, QT_TRANSLATE_NOOP("CODASystemServices", "Invalid use of entity %ls")},
    {688, QT_TRANSLATE_NOOP("CODASystemServices", "Invalid subentity type %ls")},
    {694, QT_TRANSLATE_NOOP("CODASystemServices", "BlockTableRecord %ls is erased")},
    {695, QT_TRANSLATE_NOOP("CODASystemServices", "BlockTableRecord %ls")},
    {696, QT_TRANSLATE_NOOP("CODASystemServices", "BlockTableRecord %ls is missing")},
    {697, QT_TRANSLATE_NOOP("CODASystemServices", "Scale has zero component (%g %g %g)")},
    {699, QT_TRANSLATE_NOOP("CODASystemServices", "Can't resolve Shape name \"%ls\"")},
    {702, QT_TRANSLATE_NOOP("CODASystemServices", "Can't get Shape name without \"%ls\"")},
    {703, QT_TRANSLATE_NOOP("CODASystemServices", "Normal direction (%g %g %g)")},
    {706, QT_TRANSLATE_NOOP("CODASystemServices", "Ratio %f")},
    {707, QT_TRANSLATE_NOOP("CODASystemServices",
                            "Start angle (%f) and end angle are equal (degenerate geometry)")},
    {711, QT_TRANSLATE_NOOP("CODASystemServices", "Number of rows (%d)")},
    {712, QT_TRANSLATE_NOOP("CODASystemServices", "Number of columns (%d)")},
    {721, QT_TRANSLATE_NOOP("CODASystemServices", "CRC does not match in %ls")},
    {723, QT_TRANSLATE_NOOP("CODASystemServices", "%ls address %08X")},
    {729, QT_TRANSLATE_NOOP("CODASystemServices", "Total objects in the handle table found %d.")},
    {730, QT_TRANSLATE_NOOP("CODASystemServices", "Loaded objects %d (with errors %d). Invalid objects %d.")},
    {731, QT_TRANSLATE_NOOP("CODASystemServices", "Total errors found during recover: %d.")},
    {738, QT_TRANSLATE_NOOP("CODASystemServices",
                            "Database handseed (%ls) is less than next available handle (%ls)")},
    {739, QT_TRANSLATE_NOOP("CODASystemServices", "Object %ls")},
    {754, QT_TRANSLATE_NOOP("CODASystemServices", "Class %ls is missing")},
    {757, QT_TRANSLATE_NOOP("CODASystemServices", "Object %ls")},
    {758, QT_TRANSLATE_NOOP("CODASystemServices", "Object %ls has invalid offset %08X")},
    {759, QT_TRANSLATE_NOOP("CODASystemServices", "Object %ls has invalid size %d")},
    {760, QT_TRANSLATE_NOOP("CODASystemServices", "Object at address %08X has invalid size %d")},
    {761,
     QT_TRANSLATE_NOOP("CODASystemServices", "Object %ls has handle different from ObjectMap Handle %ls")},
    {762, QT_TRANSLATE_NOOP("CODASystemServices", "Object %ls has invalid data")},
    {763, QT_TRANSLATE_NOOP("CODASystemServices", "Record %ls is skipped")},
    {764, QT_TRANSLATE_NOOP("CODASystemServices", "Root object %ls")},
    {766, QT_TRANSLATE_NOOP("CODASystemServices", "%ls (%ls)")},
    {767, QT_TRANSLATE_NOOP("CODASystemServices", "Invalid class type of %ls")},
    {779, QT_TRANSLATE_NOOP("CODASystemServices", "Unable to recover address of section %ls")},
    {780, QT_TRANSLATE_NOOP("CODASystemServices", "GrData of entity %ls has invalid length %d")},
    {781, QT_TRANSLATE_NOOP("CODASystemServices", "Can't restore %ls from Proxy")},
    {782, QT_TRANSLATE_NOOP("CODASystemServices", "Empty proxy entity %ls")},
    {786, QT_TRANSLATE_NOOP("CODASystemServices", "Table %ls records section has error(s)")},
    {787, QT_TRANSLATE_NOOP("CODASystemServices", "%ls record (index = %d) has error: %ls")},
    {788, QT_TRANSLATE_NOOP("CODASystemServices", "Load entity %ls on address %X error")},
    {789, QT_TRANSLATE_NOOP("CODASystemServices", "Duplicate or invalid handle %ls")},
    {790, QT_TRANSLATE_NOOP("CODASystemServices", "Invalid record index %d")},
    {791, QT_TRANSLATE_NOOP("CODASystemServices", "Dimension block missing. %ls will be removed.")},
    {793, QT_TRANSLATE_NOOP("CODASystemServices", "Module %ls has incompatible version")},
    {794, QT_TRANSLATE_NOOP("CODASystemServices", "Error unloading module \"%ls\"\nOdError: %ls")},
    {795, QT_TRANSLATE_NOOP("CODASystemServices", "Object of class %ls can't be cast to %ls.")},
    {796, QT_TRANSLATE_NOOP("CODASystemServices",
                            "SheetMode view \"%ls\" has LensLength value other than 50.0 (%g). Other "
                            "applications crash on such dxf files. It will be saved as 50.0.")},
    {797, QT_TRANSLATE_NOOP(
              "CODASystemServices",
              "Code page conversion is impossible because conversion table for \"%ls\" is missing.")},
    {798, QT_TRANSLATE_NOOP("CODASystemServices", "Table Style (%ls)")},
    {800, QT_TRANSLATE_NOOP("CODASystemServices", "Reference to block %ls is cyclic")},
    {801, QT_TRANSLATE_NOOP("CODASystemServices", "Database current: %ls")},
    {802, QT_TRANSLATE_NOOP("CODASystemServices", "Requires an integer between %d and %d.")},
    {803, QT_TRANSLATE_NOOP("CODASystemServices", "Requires a real between %g and %g.")},
    {804, QT_TRANSLATE_NOOP("CODASystemServices", "Requires %d or %d only.")},
    {808, QT_TRANSLATE_NOOP("CODASystemServices", "Saving to %ls ... ")},
    {813, QT_TRANSLATE_NOOP("CODASystemServices", "Loading from %ls ...")},
    {823, QT_TRANSLATE_NOOP("CODASystemServices", "Cannot set %s to that value.")},
    {824, QT_TRANSLATE_NOOP("CODASystemServices", "Duplicate ownership of reference %ls")},
    {827, QT_TRANSLATE_NOOP("CODASystemServices", "Modeling operation error:\n%ls")},
};

// The codes that have a text, as closed ranges; every other code below the table's end has none.
const struct {
    // Both ends belong to the range, so a single code is written twice, as 448 and 827 are. The
    // ranges cover more than the tables: 2 and 474 lie inside one without having a row and get
    // their text from UndescribedText, while 150 and 486 lie between two ranges and have no text.
    unsigned int first;
    unsigned int last;
} kCodesWithText[] = {{0, 149},   {151, 174}, {176, 293}, {295, 318}, {448, 448}, {451, 485}, {487, 612},
                      {614, 623}, {627, 681}, {683, 782}, {784, 804}, {806, 824}, {827, 827}};

// When no installed translator knows the source, Qt gives the source back, so a missing
// translation shows English and not an empty text. Markers such as %1 and conversions such as %d
// pass through unchanged for the callers to fill.
QString Translate(const char* source) {
    return QCoreApplication::translate(kContext, source);
}

// Null when the code has no special row, which tells Text to try the plain table next.
const TextRow* FindSpecial(unsigned int code) {
    for (const TextRow& row : kSpecialTexts)
        if (row.code == code)
            return &row;
    return nullptr;
}

// Finds a plain source text by binary search; null when the code has no row of its own. For code 2
// the search stops at the row of 3, the first that is not below 2, and the comparison of the codes
// then rejects it.
const char* FindPlain(unsigned int code) {
    const auto end = std::end(kPlainTexts);
    // The comparison sets a row against a bare number, so no dummy row has to be built for the
    // search. The row is taken as auto because its struct has no name.
    const auto it = std::lower_bound(std::begin(kPlainTexts), end, code,
                                     [](const auto& row, unsigned int c) { return row.code < c; });
    // The end is tested before the row is read: a code above 827, the last row, leaves the
    // iterator past the table, where there is nothing to read.
    return it != end && it->code == code ? it->source : nullptr;
}

// Builds the text of a special row by its kind. Only the keywords are put in here; printf
// conversions such as %ls stay in the result for Format to fill.
QString SpecialText(const TextRow& row) {
    switch (row.kind) {
    case TextKind::Fixed:
        // No lookup is made, so the text is the same in every language. Codes 508 and 509 still
        // hold a %ls, which Format fills as in a translated text.
        return QString::fromLatin1(row.source);
    case TextKind::KeywordAfter:
        // The keyword comes after the translated word whatever the language, as the source has no
        // marker to move. Untranslated, 771 gives LineStyle ByBlock and 772 gives LineStyle
        // ByLayer.
        return Translate(row.source) + QLatin1Char(' ') + QString::fromLatin1(row.keyword1);
    case TextKind::Keywords: {
        // Translated first and filled afterwards, because the lookup needs the source with its
        // marker in place. arg replaces the lowest-numbered marker, a percent sign with a digit,
        // so the %ls of 470 survives: LineStyle ByBlock has invalid name "%ls". The width of 0
        // adds no padding.
        QString text = Translate(row.source).arg(QString::fromLatin1(row.keyword1), 0, QLatin1Char(' '));
        // After the first call %2 is the lowest marker left, so 524 ends as: Not 1..255, ByBlock,
        // or ByLayer. Because the markers are numbered, a translation may swap their places. With
        // one keyword the call is skipped, since arg warns when it finds no marker.
        if (row.keyword2)
            text = text.arg(QString::fromLatin1(row.keyword2), 0, QLatin1Char(' '));
        return text;
    }
    case TextKind::Translated:
        break;
    }
    return Translate(row.source);
}

// A code the table reserves a text for without a source text of its own: the SDK's
// own description, translated like the others, and only without one a placeholder.
QString UndescribedText(unsigned int code) {
    // The byte array holds its own copy of the SDK's text, so the pointer passed to translate
    // below stays valid during that call.
    const QByteArray sdkText = QByteArray::fromStdString(odBuiltInMessageText(code).toUtf8());
    // The SDK's wording itself serves as the lookup key, in the same context as the tables. If no
    // translation exists for it, that wording is shown as it is.
    if (!sdkText.isEmpty())
        return QCoreApplication::translate(kContext, sdkText.constData());
    // The wording changes at 448. Where the SDK has no text either, code 2 reads Error code 2 and
    // code 474 reads Check message 474. Each literal is marked by itself, so both are extracted
    // for translation.
    const char* source = code < 448 ? QT_TRANSLATE_NOOP("CODASystemServices", "Error code %1")
                                    : QT_TRANSLATE_NOOP("CODASystemServices", "Check message %1");
    // The number goes in after the lookup, so one translation serves every code that gets this
    // wording.
    return Translate(source).arg(code);
}

} // namespace

// Both ends of a range count: 149 and 151 have a text, 150 has none. True does not mean that a
// table has a row for the code, only that Text goes on to look for one and can fall back on
// UndescribedText.
bool CFxSdkMessageTexts::HasText(unsigned int code) {
    for (const auto& range : kCodesWithText)
        if (code >= range.first && code <= range.last)
            return true;
    return false;
}

// Returns the text with its printf conversions still in place, so 455 gives %d objects checked.
// Use Format when the arguments are at hand.
CFxString CFxSdkMessageTexts::Text(unsigned int code) {
    // This test must come before the lookups. UndescribedText takes any number, so without the
    // test a code from a gap, such as 150, would get a placeholder and not the empty text that
    // marks it as having none.
    if (!HasText(code))
        return CFxString();
    // No code has a row in both tables at present. If one did, its special row would win and the
    // plain one would not be read.
    if (const TextRow* row = FindSpecial(code))
        return SpecialText(*row);
    if (const char* source = FindPlain(code))
        return Translate(source);
    // Reached by codes that lie inside a range but have no row in either table, such as 2, 29 or
    // 474.
    return UndescribedText(code);
}

// Has three outcomes: a message naming the code when it is past the table, the bare text when args
// is null, and otherwise the text filled from args. The list is passed by pointer because a
// va_list has no portable null value of its own that could stand for no arguments.
CFxString CFxSdkMessageTexts::Format(unsigned int code, va_list* args) {
    CFxString result;
    // A code from kTableSize on is treated differently from a gap below it: the gap gives an empty
    // text, this one a message that shows the number. The arguments are not read here, as no text
    // says what types they have.
    if (code >= kTableSize) {
        // The number is a printf conversion here and not a %1 marker as in UndescribedText,
        // because CFxString's format fills it. A translation has to keep the %d.
        const CFxString pattern =
            Translate(QT_TRANSLATE_NOOP("CODASystemServices", "Unknown message (code: %d)"));
        // The code is unsigned and %d takes an int, hence the cast.
        result.format(pattern.c_str(), static_cast<int>(code));
        return result;
    }
    // Held in a named object, since vformat reads its characters through c_str while it fills
    // result.
    const CFxString text = Text(code);
    // Without arguments the conversions stay visible: 504 gives Set to %d.
    if (!args)
        return text;
    va_list copy;
    // Reading a va_list uses it up. The copy is read in its place, so the caller's list stays
    // where it stood and can be used for another call.
    va_copy(copy, *args);
    // The text decides how many arguments are read and as what: 673 takes two integers, 544 an
    // integer and three reals, and the empty text of a gap none.
    result.vformat(text.c_str(), copy);
    // A va_copy must be matched by va_end in the same function, so this has to come before the
    // return.
    va_end(copy);
    return result;
}
