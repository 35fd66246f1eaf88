/*
 * Keeps four small drawings as compact "code value" listings and turns them into text DXF, where
 * the code and its value each have a line. The listings are no DXF until dxf() has expanded them.
 * foreignFixtures() does this for all four and gives each result a name; the loose-owner drawing
 * also needs its version filled in there. Nothing is cached, so each call builds its strings anew.
 */
#include "ForeignFixtures.h"

#include <sstream>

// Cuts each line at its first space only, so a value keeps its own spaces: "3 Sheet A" becomes
// "3\nSheet A\n".
std::string dxf(const std::string& lines) {
    std::istringstream in(lines);
    std::string line, out;
    while (std::getline(in, line)) {
        // The listings begin with a line break after R"(, and an empty line let through would come
        // out as a pair with no code.
        if (line.empty())
            continue;
        size_t space = line.find(' ');
        // The value line is written even when empty, because a reader takes lines in pairs; "1 "
        // and "1" both give "1\n\n".
        out +=
            line.substr(0, space) + "\n" + (space == std::string::npos ? "" : line.substr(space + 1)) + "\n";
    }
    return out;
}

// VERSION is a placeholder to be replaced before reading. BLOCK 31 (DOOR) has the record 30 but
// names 1F, and BLOCK 36 (WINDOW) has the record 35 but names 99, a handle no object here has;
// only the name in group 2 leads to the right record.
const char* const kLooseOwners = R"(
0 SECTION
2 HEADER
9 $ACADVER
1 VERSION
9 $HANDSEED
5 200
0 ENDSEC
0 SECTION
2 TABLES
0 TABLE
2 BLOCK_RECORD
5 1
330 0
100 AcDbSymbolTable
70 4
0 BLOCK_RECORD
5 1F
330 1
100 AcDbSymbolTableRecord
100 AcDbBlockTableRecord
2 *Model_Space
0 BLOCK_RECORD
5 1B
330 1
100 AcDbSymbolTableRecord
100 AcDbBlockTableRecord
2 *Paper_Space
0 BLOCK_RECORD
5 30
330 1
100 AcDbSymbolTableRecord
100 AcDbBlockTableRecord
2 DOOR
0 BLOCK_RECORD
5 35
330 1
100 AcDbSymbolTableRecord
100 AcDbBlockTableRecord
2 WINDOW
0 ENDTAB
0 ENDSEC
0 SECTION
2 BLOCKS
0 BLOCK
5 31
330 1F
100 AcDbEntity
8 0
100 AcDbBlockBegin
2 DOOR
70 0
10 0.0
20 0.0
30 0.0
3 DOOR
1 
0 LINE
5 32
100 AcDbEntity
8 0
100 AcDbLine
10 0.0
20 0.0
30 0.0
11 0.0
21 900.0
31 0.0
0 ENDBLK
5 33
100 AcDbEntity
8 0
100 AcDbBlockEnd
0 BLOCK
5 36
330 99
100 AcDbEntity
8 0
100 AcDbBlockBegin
2 WINDOW
70 0
10 0.0
20 0.0
30 0.0
3 WINDOW
1 
0 LINE
5 37
100 AcDbEntity
8 0
100 AcDbLine
10 0.0
20 0.0
30 0.0
11 1200.0
21 0.0
31 0.0
0 ENDBLK
5 38
100 AcDbEntity
8 0
100 AcDbBlockEnd
0 ENDSEC
0 SECTION
2 ENTITIES
0 LINE
5 40
100 AcDbEntity
8 0
100 AcDbLine
10 0.0
20 0.0
30 0.0
11 5000.0
21 0.0
31 0.0
0 INSERT
5 41
100 AcDbEntity
8 0
100 AcDbBlockReference
2 DOOR
10 300.0
20 0.0
30 0.0
0 INSERT
5 42
100 AcDbEntity
8 0
100 AcDbBlockReference
2 WINDOW
10 600.0
20 0.0
30 0.0
0 ENDSEC
0 EOF
)";

// The twins differ in colour too (62 is 1 and 2), so a mix-up shows in more than the name.
const char* const kCaseTwinLayers = R"(
0 SECTION
2 HEADER
9 $ACADVER
1 AC1015
0 ENDSEC
0 SECTION
2 TABLES
0 TABLE
2 LAYER
5 2
100 AcDbSymbolTable
70 2
0 LAYER
5 10
100 AcDbSymbolTableRecord
100 AcDbLayerTableRecord
2 WALLS
70 0
62 1
6 CONTINUOUS
0 LAYER
5 11
100 AcDbSymbolTableRecord
100 AcDbLayerTableRecord
2 walls
70 0
62 2
6 CONTINUOUS
0 ENDTAB
0 ENDSEC
0 SECTION
2 ENTITIES
0 LINE
5 40
100 AcDbEntity
8 walls
100 AcDbLine
10 0.0
20 0.0
30 0.0
11 1.0
21 0.0
31 0.0
0 ENDSEC
0 EOF
)";

// The links run both ways: record 1F names layout 22 and 22 names 1F, likewise 1B and 1E. Within a
// layout the same code changes meaning with its place: group 1 is empty under AcDbPlotSettings but
// the layout's name under AcDbLayout, and 330 is in turn reactor, owner and block record.
const char* const kStandardLayouts = R"(
0 SECTION
2 HEADER
9 $ACADVER
1 AC1015
0 ENDSEC
0 SECTION
2 TABLES
0 TABLE
2 BLOCK_RECORD
5 1
100 AcDbSymbolTable
70 2
0 BLOCK_RECORD
5 1F
330 1
100 AcDbSymbolTableRecord
100 AcDbBlockTableRecord
2 *Model_Space
340 22
0 BLOCK_RECORD
5 1B
330 1
100 AcDbSymbolTableRecord
100 AcDbBlockTableRecord
2 *Paper_Space
340 1E
0 ENDTAB
0 ENDSEC
0 SECTION
2 ENTITIES
0 LINE
5 40
102 {ACAD_XDICTIONARY
360 50
102 }
330 1F
100 AcDbEntity
8 0
100 AcDbLine
10 0.0
20 0.0
30 0.0
11 1.0
21 0.0
31 0.0
0 ENDSEC
0 SECTION
2 OBJECTS
0 DICTIONARY
5 C
330 0
100 AcDbDictionary
3 ACAD_LAYOUT
350 1A
0 DICTIONARY
5 1A
102 {ACAD_REACTORS
330 C
102 }
330 C
100 AcDbDictionary
3 Model
350 22
3 Sheet A
350 1E
0 LAYOUT
5 22
102 {ACAD_REACTORS
330 1A
102 }
330 1A
100 AcDbPlotSettings
1 
2 none_device
4 
6 
40 0.0
41 0.0
42 0.0
43 0.0
44 0.0
45 0.0
46 0.0
47 0.0
48 0.0
49 0.0
140 0.0
141 0.0
142 1.0
143 1.0
70 1712
72 0
73 0
74 0
7 
75 0
147 1.0
148 0.0
149 0.0
100 AcDbLayout
1 Model
70 1
71 0
10 0.0
20 0.0
11 12.0
21 9.0
330 1F
0 LAYOUT
5 1E
102 {ACAD_REACTORS
330 1A
102 }
330 1A
100 AcDbPlotSettings
1 
2 My plotter.pc3
70 688
74 5
100 AcDbLayout
1 Sheet A
70 1
71 1
330 1B
0 DICTIONARY
5 50
330 40
100 AcDbDictionary
0 ENDSEC
0 EOF
)";

// ACDSDATA holds a group 0 of its own (ACDSSCHEMA), so skipping the section means going on to
// ENDSEC, not to the next group 0.
const char* const kOtherSections = R"(
0 SECTION
2 HEADER
9 $ACADVER
1 AC1018
0 ENDSEC
0 SECTION
2 ACDSDATA
70 2
71 6
0 ACDSSCHEMA
90 0
1 AcDb3DSolid_ASM_Data
0 ENDSEC
0 SECTION
2 THUMBNAILIMAGE
90 4
310 424D0102
0 ENDSEC
0 SECTION
2 ENTITIES
0 LINE
8 0
10 0.0
20 0.0
30 0.0
11 1.0
21 0.0
31 0.0
0 ENDSEC
0 EOF
)";

std::vector<ForeignFixture> foreignFixtures() {
    std::string loose = dxf(kLooseOwners);
    // 7 is the length of "VERSION"; without that word in the listing, find() gives npos and
    // replace() throws.
    loose.replace(loose.find("VERSION"), 7, "AC1015");
    return {
        {"loose owners", loose},
        {"case twin layers", dxf(kCaseTwinLayers)},
        {"standard layouts", dxf(kStandardLayouts)},
        {"other sections", dxf(kOtherSections)},
    };
}
