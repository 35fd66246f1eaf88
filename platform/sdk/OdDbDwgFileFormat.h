#pragma once
// The framing of this SDK's drawing files (.dwg, .dwt). A file starts with the standard version
// text ("AC1015", "AC1018", "AC1021", "AC1024" ...) and continues in a framing of our own that
// other programs cannot read:
//
//   offset 0   6 bytes  version text
//          6   6 bytes  "FXDWG1"
//         12   uint32   flags: bit 0 the sections are encrypted with the drawing's password;
//                       bit 1 their texts carry control characters in caret notation ("^@")
//         16   uint32   number of sections (at most kMaxSections)
//         20   uint32   CRC-32 of the header: bytes 0-19, the password check and the section table
//         24   [encrypted only] 16 bytes salt, 8 bytes password check
//              per section: uint32 id, uint32 length, uint32 CRC-32 of the stored bytes
//              the sections' bytes, in table order
//
// All numbers are little-endian. Sections 1-6 hold the binary group streams of the DXF sections
// HEADER, CLASSES, TABLES, BLOCKS, ENTITIES and OBJECTS; section 7 the thumbnail. The cipher is
// a keyed stream that keeps casual readers out; it is not a certified cryptographic scheme.

#include "OdDbEnums.h"
#include "OdString.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class OdDbDwgFileFormat {
public:
    enum SectionId { kHeader = 1, kClasses, kTables, kBlocks, kEntities, kObjects, kPreview };
    static constexpr OdUInt32 kMaxSections = 64;

    // A section's bytes: its own (written, or deciphered when read), or for an unencrypted file
    // read, a view of the file's bytes, valid while they are.
    struct Section {
        OdUInt32 id = 0;
        std::string bytes;
        std::string_view view;
        std::string_view data() const { return bytes.empty() ? view : std::string_view(bytes); }
    };

    // "AC1024" for vAC24 and so on; null for a version this SDK does not write.
    static const char* versionText(OdDb::DwgVersion version);
    // The version of a text; kDHL_Unknown for one this SDK does not know.
    static OdDb::DwgVersion versionOf(const std::string& text);
    // Whether the bytes start like a drawing file of any version ("AC" and four digits).
    static bool looksLikeDrawing(const char* data, size_t size);

    // One row of the section table: the section's id, the length and the CRC-32 of its bytes.
    struct SectionEntry {
        OdUInt32 id = 0;
        OdUInt32 length = 0;
        OdUInt32 crc = 0;
    };
    // The header and section table of an unencrypted file, which the sections follow in table
    // order; and its size for that many sections.
    static std::string plainHeader(OdDb::DwgVersion version, const std::vector<SectionEntry>& table);
    static size_t plainHeaderSize(size_t sections);

    // The whole file; with a password the sections are encrypted. The sections' texts must be
    // written with control characters escaped (OdDbGroupWriter::setEscapeControls).
    static std::string pack(OdDb::DwgVersion version, const std::vector<Section>& sections,
                            const OdString& password);

    struct Unpacked {
        OdDb::DwgVersion version = OdDb::kDHL_Unknown;
        std::vector<Section> sections;
        bool encrypted = false;
        // Texts escape control characters (files written before that came in do not).
        bool escapedTexts = false;
        // Tolerant unpacking: what was wrong and has been left out.
        std::vector<OdString> problems;
    };
    // Gives the password to try; false when none is given (the user cancelled).
    typedef std::function<bool(int attempt, OdString& password)> PasswordSource;
    // Reads the framing. Errors: eUnsupportedFileVersion, eNotValidDrawingFile (framing that is
    // not ours or a damaged header), eNoPassword, eInvalidPassword, eEndOfFile (cut off) and
    // eDwgCRCError. Tolerant unpacking keeps the whole sections and notes the rest in problems.
    // Sections of an unencrypted file are views of `data`, which must outlive them.
    static Unpacked unpack(const char* data, size_t size, const PasswordSource& password, bool tolerant);

    static OdUInt32 crc32(const void* data, size_t size, OdUInt32 crc = 0);
};
