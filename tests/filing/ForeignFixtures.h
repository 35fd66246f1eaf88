#pragma once
// Small DXF files as other programs write them, shared by the reading tests and the tests that
// give what we write to other readers.

#include <string>
#include <vector>

// A DXF file from lines of "code value"; the value is the rest of the line, possibly empty.
std::string dxf(const std::string& lines);

// Entities without owner in model space and in a block, a BLOCK whose 330 names model space's
// record and one whose 330 names nothing, and insertions of both blocks.
extern const char* const kLooseOwners;
// LAYER records "WALLS" and "walls", and a line on "walls".
extern const char* const kCaseTwinLayers;
// A model-space record and a paper-space record with their layouts written the standard way:
// the page set-up first (its name, group 1, empty), then the layout with its block link. The
// model-space entities carry an extension dictionary and the layout a reactor list.
extern const char* const kStandardLayouts;
// Sections this program does not read (ACDSDATA, THUMBNAILIMAGE) before the entities.
extern const char* const kOtherSections;

struct ForeignFixture {
    const char* name;
    std::string bytes;
};
// Every fixture above as file bytes (AC1015 for the one whose version is a parameter).
std::vector<ForeignFixture> foreignFixtures();
