#pragma once
// Narrow text of drawing files in a code page: decoding to UTF-16 and encoding back. Older
// files (before version 2007) carry their texts in the code page their header names.

#include "OdCodePageId.h"

#include <string>

class OdCodePageCodec {
public:
    // Whether texts of the code page can be converted; the Western code page always can.
    static bool isSupported(OdCodePageId codePage);
    // The bytes as text of the code page. A byte sequence the code page does not define reads
    // as U+FFFD.
    static std::u16string decode(OdCodePageId codePage, const char* bytes, size_t size);
    // Appends the character's bytes in the code page; false (nothing appended) when the code
    // page has no such character.
    static bool encode(OdCodePageId codePage, char16_t c, std::string& out);
};
