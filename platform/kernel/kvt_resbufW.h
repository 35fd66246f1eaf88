// The wide result buffer of the C extension API: one typed value and a link to the next buffer.
// Extension libraries and the LISP engine read and write it directly, so its layout is fixed:
// the link, the 16-bit type code, then the value at the next 8-byte boundary. On this 64-bit
// build the link is 8 bytes wide, so the value starts at offset 16 (the 32-bit layout had 8).
#pragma once

#include <cstdint>

struct kvt_resbufW {
    kvt_resbufW* next;
    short restype;
    union {
        double real;       // 5001 real, 5004 angle
        double point[3];   // 5002, 5008, 5009 points (x, y, z)
        short shortValue;  // 5003
        int32_t longValue; // 5010
        char16_t* string;  // 5005, 5023: zero-terminated UTF-16
        int32_t name[2];   // 5006 entity name, 5007 selection-set name
        struct {
            short length;
            char* bytes;
        } binary; // 5022
    } value;
};

static_assert(sizeof(void*) != 8 || sizeof(kvt_resbufW) == 40, "the record layout is fixed");
