// The result buffers of the C extension API: one typed value and a link to the next buffer.
// Extension libraries, the extension-side library and the LISP engine read and write them
// directly, so their layout is fixed. This is a 64-bit build of a design made for 32-bit
// pointers, so the layout is redefined with 8-byte pointers: next at 0, restype at 8, the value
// at 16 (24 bytes; a binary chunk has its length at 16 and its pointer at 24). The wide record and
// the ANSI record now share one layout; only the string type differs. Entity and selection-set
// names are two 64-bit values, {0, object id}, as an object id no longer fits into 32 bits.
#pragma once

// The header is plain C as well, so that C extensions can include it.
#include <stddef.h>
#include <stdint.h>

// UTF-16 code units; C before C11 has no char16_t, so the type is spelt out there.
#ifdef __cplusplus
typedef char16_t kvt_wchar;
#define KVT_STATIC_ASSERT static_assert
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#include <uchar.h>
typedef char16_t kvt_wchar;
#define KVT_STATIC_ASSERT _Static_assert
#else
typedef uint_least16_t kvt_wchar;
#define KVT_STATIC_ASSERT_NAME(line) kvt_layout_check_##line
#define KVT_STATIC_ASSERT_AT(line, condition) typedef char KVT_STATIC_ASSERT_NAME(line)[(condition) ? 1 : -1]
#define KVT_STATIC_ASSERT(condition, message) KVT_STATIC_ASSERT_AT(__LINE__, condition)
#endif

typedef int64_t kvt_name[2];
typedef double kvt_point[3];

#define KVT_RESBUF_VALUE(StringType)                                                                 \
    union {                                                                                          \
        double real;          /* 5001 real, 5004 angle */                                            \
        double point[3];      /* 5002, 5008, 5009 points (x, y, z) */                                \
        short shortValue;     /* 5003 */                                                             \
        int32_t longValue; /* 5010 */                                                           \
        StringType* string;   /* 5005, 5023: zero-terminated */                                      \
        int64_t name[2]; /* 5006 entity name, 5007 selection-set name */                        \
        struct {                                                                                     \
            short length;                                                                            \
            char* bytes;                                                                             \
        } binary; /* 5022 */                                                                         \
    } value

// Wide strings are UTF-16 (wchar_t is 32 bits on this platform).
typedef struct kvt_resbufW {
    struct kvt_resbufW* next;
    short restype;
    KVT_RESBUF_VALUE(kvt_wchar);
} kvt_resbufW;

// ANSI strings are 8-bit strings in the code page of the user's locale.
typedef struct kvt_resbufA {
    struct kvt_resbufA* next;
    short restype;
    KVT_RESBUF_VALUE(char);
} kvt_resbufA;

#undef KVT_RESBUF_VALUE

// The header every record the host makes points to: how many records share it, and the first and
// last record of the chain it was built for.
typedef struct kvt_chainheader {
    int32_t count;
    void* first;
    void* last;
} kvt_chainheader;

// A record as the host allocates it: the public part, then the hidden trailer. A record whose
// borrowed flag is set belongs to someone else, and releasing a chain leaves it alone. A record
// made in one block with the other records of its chain (the block starts with their header) is
// released like any other, one by one or with its chain; the block goes with the last of them.
typedef struct kvt_hostrecordW {
    kvt_resbufW record;
    kvt_chainheader* header;
    int32_t borrowed;
    int32_t inBlock;
} kvt_hostrecordW;
typedef struct kvt_hostrecordA {
    kvt_resbufA record;
    kvt_chainheader* header;
    int32_t borrowed;
    int32_t inBlock;
} kvt_hostrecordA;

KVT_STATIC_ASSERT(sizeof(void*) == 8, "the record layout is the 64-bit one");
KVT_STATIC_ASSERT(offsetof(kvt_resbufW, next) == 0 && offsetof(kvt_resbufW, restype) == 8, "fixed layout");
KVT_STATIC_ASSERT(offsetof(kvt_resbufW, value) == 16 && sizeof(kvt_resbufW) == 40, "fixed layout");
KVT_STATIC_ASSERT(offsetof(kvt_resbufW, value.binary.length) == 16, "fixed layout");
KVT_STATIC_ASSERT(offsetof(kvt_resbufW, value.binary.bytes) == 24, "fixed layout");
KVT_STATIC_ASSERT(offsetof(kvt_resbufW, value.name) == 16 && sizeof(kvt_name) == 16, "fixed layout");
KVT_STATIC_ASSERT(offsetof(kvt_resbufA, value) == 16 && sizeof(kvt_resbufA) == 40, "fixed layout");
KVT_STATIC_ASSERT(offsetof(kvt_resbufA, value.binary.bytes) == 24, "fixed layout");
KVT_STATIC_ASSERT(offsetof(kvt_hostrecordW, header) == 40 && offsetof(kvt_hostrecordW, borrowed) == 48,
              "fixed trailer");
KVT_STATIC_ASSERT(offsetof(kvt_hostrecordA, header) == 40 && offsetof(kvt_hostrecordA, borrowed) == 48,
              "fixed trailer");
KVT_STATIC_ASSERT(offsetof(kvt_hostrecordW, inBlock) == 52 && sizeof(kvt_hostrecordW) == 56, "fixed trailer");
KVT_STATIC_ASSERT(offsetof(kvt_hostrecordA, inBlock) == 52 && sizeof(kvt_hostrecordA) == 56, "fixed trailer");
