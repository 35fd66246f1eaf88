/*
 * Writes and reads the container around a drawing's sections: pack and plainHeader build it,
 * unpack takes it apart, and the same number, checksum and cipher helpers serve both directions.
 * When writing with a password, each section is enciphered before its length and checksum go into
 * the table, and the header checksum comes last. Reading checks each part before relying on it:
 * version, size, magic, flags, header checksum, password, then section by section. A change to the
 * layout or the key derivation must be made on both sides, or existing files stop opening.
 */
#include "OdDbDwgFileFormat.h"

#include "OdError.h"

#include <cstring>
#include <random>

namespace {
const char kMagic[] = "FXDWG1";
// Six bytes of version, six of magic and three 32-bit numbers (flags, count, checksum): 6 + 6 + 12
// = 24.
const size_t kFixedSize = 24;
const size_t kSaltSize = 16;
const size_t kCheckSize = 8;
const OdUInt32 kEncrypted = 1;
// The texts of the group streams carry control characters in caret notation, as text DXF files
// do, so that a NUL inside a text cannot end it early.
const OdUInt32 kEscapedTexts = 2;

struct VersionRow {
    OdDb::DwgVersion version;
    const char* text;
};
// A row here makes a version both writable and readable. For a version without one, the writers
// throw eInvalidDwgVersion and unpack throws eUnsupportedFileVersion.
const VersionRow kVersions[] = {
    {OdDb::vAC09, "AC1009"}, {OdDb::vAC12, "AC1012"}, {OdDb::vAC14, "AC1014"}, {OdDb::vAC15, "AC1015"},
    {OdDb::vAC18, "AC1018"}, {OdDb::vAC21, "AC1021"}, {OdDb::vAC24, "AC1024"},
};

void putU32(std::string& out, OdUInt32 v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

OdUInt32 getU32(const char* p) {
    OdUInt32 v = 0;
    // The step through unsigned char matters where char is signed: a byte 0xFF would otherwise
    // widen to 0xFFFFFFFF and overwrite the higher bytes of the result.
    for (int i = 0; i < 4; ++i)
        v |= static_cast<OdUInt32>(static_cast<unsigned char>(p[i])) << (8 * i);
    return v;
}

// The key, the password check and the cipher stream all come from this function, so changing a
// constant or a shift makes existing encrypted files unreadable.
OdUInt64 mix(OdUInt64 x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The key of a password and salt: the password's UTF-8 bytes folded through the mixer. Passwords
// are not case-sensitive: the key is made of the upper-case form (exact is for files written
// before passwords were folded, which are still read with the password as typed then).
OdUInt64 deriveKey(const OdString& password, const std::string& salt, bool exact = false) {
    OdUInt64 key = 0xCBF29CE484222325ull;
    std::string material = salt + (exact ? password : password.upper()).toUtf8();
    // Runs over salt and password 1024 times, adding the round number so that the passes differ.
    // An eight-letter ASCII password with the 16-byte salt takes 24 * 1024 = 24576 mixer calls per
    // try.
    for (int round = 0; round < 1024; ++round)
        for (unsigned char c : material)
            key = mix(key ^ c) + static_cast<OdUInt64>(round);
    return key;
}

// Depends on the key alone, so unpack can recognise the right password before it deciphers any
// section.
std::string passwordCheck(OdUInt64 key) {
    std::string check;
    OdUInt64 v = mix(key ^ 0x5A5A5A5A5A5A5A5Aull);
    for (size_t i = 0; i < kCheckSize; ++i)
        check.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    return check;
}

// XORs the bytes with a key stream, so the same call enciphers and deciphers. Each eight bytes get
// a new block made from key, section id and block number; byte 19, for instance, uses block 2
// shifted right by 24 bits. The id must be the same on both sides.
void applyCipher(std::string& bytes, OdUInt64 key, OdUInt32 sectionId) {
    OdUInt64 block = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % 8 == 0)
            block = mix(key ^ (static_cast<OdUInt64>(sectionId) << 48) ^ (i / 8));
        bytes[i] = static_cast<char>(bytes[i] ^ static_cast<char>((block >> (8 * (i % 8))) & 0xff));
    }
}

[[noreturn]] void fail(OdResult code, const char* text) {
    throw OdError(code, OdString(text));
}
} // namespace

// Eight bytes a step through eight tables ("slicing by eight"): a save checks every byte of the
// file, a byte at a time cost a twentieth of the save.
OdUInt32 OdDbDwgFileFormat::crc32(const void* data, size_t size, OdUInt32 crc) {
    static OdUInt32 table[8][256];
    // The initialiser of a local static runs once, even when several threads arrive together, so
    // the tables are complete before the first lookup.
    static bool ready = [] {
        for (OdUInt32 i = 0; i < 256; ++i) {
            OdUInt32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[0][i] = c;
        }
        // Needs a separate loop: an entry of a higher table may look up any entry of table 0, so
        // that one must be filled first. table[t][i] stands for byte i followed by t zero bytes.
        for (OdUInt32 i = 0; i < 256; ++i)
            for (int t = 1; t < 8; ++t)
                table[t][i] = table[0][table[t - 1][i] & 0xff] ^ (table[t - 1][i] >> 8);
        return true;
    }();
    (void)ready;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    // Inverting here undoes the inversion at the end of an earlier call, so a result passed in as
    // crc continues the same checksum over the next piece of data.
    crc = ~crc;
    for (; size >= 8; size -= 8, p += 8) {
        // Only the first four bytes meet the running value. They are put together byte by byte,
        // which keeps the result independent of the machine's byte order and of alignment.
        const OdUInt32 low =
            crc ^ (OdUInt32(p[0]) | OdUInt32(p[1]) << 8 | OdUInt32(p[2]) << 16 | OdUInt32(p[3]) << 24);
        crc = table[7][low & 0xff] ^ table[6][(low >> 8) & 0xff] ^ table[5][(low >> 16) & 0xff] ^
              table[4][low >> 24] ^ table[3][p[4]] ^ table[2][p[5]] ^ table[1][p[6]] ^ table[0][p[7]];
    }
    // Takes the zero to seven bytes left over; 20 bytes make two steps of eight and four single
    // ones.
    for (; size > 0; --size, ++p)
        crc = table[0][(crc ^ *p) & 0xff] ^ (crc >> 8);
    return ~crc;
}

const char* OdDbDwgFileFormat::versionText(OdDb::DwgVersion version) {
    for (const VersionRow& row : kVersions)
        if (row.version == version)
            return row.text;
    return nullptr;
}

OdDb::DwgVersion OdDbDwgFileFormat::versionOf(const std::string& text) {
    for (const VersionRow& row : kVersions)
        if (text == row.text)
            return row.version;
    return OdDb::kDHL_Unknown;
}

bool OdDbDwgFileFormat::looksLikeDrawing(const char* data, size_t size) {
    // The size is tested first, so a shorter or empty buffer is never read past its end.
    if (size < 6 || data[0] != 'A' || data[1] != 'C')
        return false;
    for (int i = 2; i < 6; ++i)
        if (data[i] < '0' || data[i] > '9')
            return false;
    return true;
}

size_t OdDbDwgFileFormat::plainHeaderSize(size_t sections) {
    return kFixedSize + 12 * sections;
}

std::string OdDbDwgFileFormat::plainHeader(OdDb::DwgVersion version, const std::vector<SectionEntry>& table) {
    const char* text = versionText(version);
    if (!text)
        throw OdError(eInvalidDwgVersion);
    if (table.size() > kMaxSections)
        throw OdError(eInvalidInput);
    std::string head(text);
    head += kMagic;
    putU32(head, kEscapedTexts);
    putU32(head, static_cast<OdUInt32>(table.size()));
    std::string rest;
    for (const SectionEntry& entry : table) {
        putU32(rest, entry.id);
        putU32(rest, entry.length);
        putU32(rest, entry.crc);
    }
    // At this point head holds exactly the 20 bytes before the checksum field, so the sum covers
    // them and the table but not itself. unpack computes it over the same two ranges.
    putU32(head, crc32(rest.data(), rest.size(), crc32(head.data(), head.size())));
    return head + rest;
}

std::string OdDbDwgFileFormat::pack(OdDb::DwgVersion version, const std::vector<Section>& sections,
                                    const OdString& password) {
    const char* text = versionText(version);
    if (!text)
        throw OdError(eInvalidDwgVersion);
    if (sections.size() > kMaxSections)
        throw OdError(eInvalidInput);
    bool encrypt = !password.isEmpty();
    std::string head(text);
    head += kMagic;
    putU32(head, (encrypt ? kEncrypted : 0) | kEscapedTexts);
    putU32(head, static_cast<OdUInt32>(sections.size()));
    std::string rest; // password check and section table
    OdUInt64 key = 0;
    if (encrypt) {
        // A new salt for each call, so packing the same drawing twice with one password gives
        // different bytes.
        std::random_device rd;
        std::string salt;
        for (size_t i = 0; i < kSaltSize; ++i)
            salt.push_back(static_cast<char>(rd() & 0xff));
        key = deriveKey(password, salt);
        rest += salt;
        rest += passwordCheck(key);
    }
    std::vector<std::string> stored;
    for (const Section& s : sections) {
        // Only bytes is read, not view, so the sections to pack must own their data.
        std::string bytes = s.bytes;
        if (encrypt)
            applyCipher(bytes, key, s.id);
        // Keeps the length within the 32-bit field of the table.
        if (bytes.size() > 0xFFFFFFF0u)
            throw OdError(eOutOfMemory);
        putU32(rest, s.id);
        putU32(rest, static_cast<OdUInt32>(bytes.size()));
        // The checksum is over the bytes as stored, after enciphering, so unpack can verify a
        // section before deciphering it.
        putU32(rest, crc32(bytes.data(), bytes.size()));
        stored.push_back(std::move(bytes));
    }
    OdUInt32 headerCrc = crc32(rest.data(), rest.size(), crc32(head.data(), head.size()));
    putU32(head, headerCrc);
    std::string out = head + rest;
    for (const std::string& bytes : stored)
        out += bytes;
    return out;
}

OdDbDwgFileFormat::Unpacked OdDbDwgFileFormat::unpack(const char* data, size_t size,
                                                      const PasswordSource& passwords, bool tolerant) {
    Unpacked result;
    if (!looksLikeDrawing(data, size))
        fail(eNotValidDrawingFile, "The file does not start with a drawing version");
    result.version = versionOf(std::string(data, 6));
    if (result.version == OdDb::kDHL_Unknown)
        throw OdError(eUnsupportedFileVersion, OdString("Drawing version ") + OdString(std::string(data, 6)) +
                                                   OdString(" is not supported"));
    // So far only six bytes are known to exist; the reads at offsets 12 to 23 below need this
    // check. Coming after the version test, it lets a short file of an unknown version be reported
    // as unsupported.
    if (size < kFixedSize)
        fail(eEndOfFile, "The file header is cut off");
    if (std::memcmp(data + 6, kMagic, 6) != 0)
        fail(eNotValidDrawingFile, "The drawing was written by another program and cannot be read here");
    OdUInt32 flags = getU32(data + 12);
    OdUInt32 count = getU32(data + 16);
    // Unknown flag bits are refused rather than ignored. The limit on count also bounds the
    // table's end, at most 24 + 24 + 64 * 12 = 816.
    if ((flags & ~(kEncrypted | kEscapedTexts)) != 0 || count > kMaxSections)
        fail(eNotValidDrawingFile, "The file header is damaged");
    bool encrypted = (flags & kEncrypted) != 0;
    result.encrypted = encrypted;
    result.escapedTexts = (flags & kEscapedTexts) != 0;
    size_t tableStart = kFixedSize + (encrypted ? kSaltSize + kCheckSize : 0);
    size_t tableEnd = tableStart + static_cast<size_t>(count) * 12;
    if (size < tableEnd)
        fail(eEndOfFile, "The section table is cut off");
    // Skips bytes 20 to 23, the checksum field itself.
    OdUInt32 crc = crc32(data + kFixedSize, tableEnd - kFixedSize, crc32(data, 20));
    if (crc != getU32(data + 20))
        fail(eNotValidDrawingFile, "The file header is damaged (checksum)");

    OdUInt64 key = 0;
    if (encrypted) {
        std::string salt(data + kFixedSize, kSaltSize);
        std::string check(data + kFixedSize + kSaltSize, kCheckSize);
        for (int attempt = 0;; ++attempt) {
            OdString password;
            // Without a password source, or when the first request is declined, the error is
            // eNoPassword; declining after a wrong try gives eInvalidPassword.
            if (!passwords || !passwords(attempt, password))
                fail(attempt == 0 ? eNoPassword : eInvalidPassword, "The drawing is password protected");
            key = deriveKey(password, salt);
            if (passwordCheck(key) == check)
                break;
            // Second chance with the password exactly as typed, for files whose key was made
            // without folding to upper case.
            key = deriveKey(password, salt, true);
            if (passwordCheck(key) == check)
                break;
            // Attempts count from 0, so the third wrong password ends the loop.
            if (attempt >= 2)
                fail(eInvalidPassword, "The password of the drawing is wrong");
        }
    }

    size_t pos = tableEnd;
    for (OdUInt32 i = 0; i < count; ++i) {
        const char* entry = data + tableStart + i * 12;
        Section s;
        s.id = getU32(entry);
        OdUInt32 length = getU32(entry + 4);
        OdUInt32 sum = getU32(entry + 8);
        // Written as a subtraction so that no sum can overflow. pos never exceeds size, since the
        // table's end was checked and each accepted length fits: with size 100 and pos 60, a
        // length of 50 is refused because only 40 bytes remain.
        if (length > size - pos) {
            if (!tolerant)
                fail(eEndOfFile, "The drawing file is cut off");
            result.problems.push_back(OdString::formatted(u"Section %u is cut off", s.id));
            // Stops here because the sections after this one would start beyond the data. A
            // damaged section below is merely skipped: its length is known and pos has already
            // moved past it.
            break;
        }
        s.view = std::string_view(data + pos, length);
        pos += length;
        if (crc32(s.view.data(), s.view.size()) != sum) {
            if (!tolerant)
                throw OdError(eDwgCRCError,
                              OdString::formatted(u"Section %u of the drawing is damaged", s.id));
            result.problems.push_back(OdString::formatted(u"Section %u is damaged", s.id));
            continue;
        }
        if (encrypted) {
            // The input is read-only, so deciphering needs a copy of its own. Clearing the view
            // leaves data() with nothing but the deciphered bytes.
            s.bytes.assign(s.view.data(), s.view.size());
            s.view = std::string_view();
            applyCipher(s.bytes, key, s.id);
        }
        result.sections.push_back(std::move(s));
    }
    return result;
}
