// The texts of the drawing SDK's numbered messages: its result codes and the
// diagnostics of audit, recovery, loading, saving and value checks. Each text
// passes through the program's translations (context "CODASystemServices"),
// except the keywords "ByBlock" and "ByLayer" and a few fixed texts that stay in
// English.
#pragma once

#include "CFxString.h"

#include <cstdarg>

class CFxSdkMessageTexts {
public:
    // Codes from 0 to kTableSize - 1 are the table's; some of them have no text.
    static constexpr unsigned int kTableSize = 828;

    static bool HasText(unsigned int code);
    // The code's text, translated and with its keywords, printf conversions left
    // as they are; empty for a code without a text or beyond the table.
    static CFxString Text(unsigned int code);
    // The text formatted printf-style over the arguments when args is not null
    // (the caller's list is not consumed); "Unknown message (code: %d)" for a code
    // beyond the table. Never throws.
    static CFxString Format(unsigned int code, va_list* args);
};
