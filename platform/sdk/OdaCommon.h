#pragma once
// Fixed-width integer names and the character type used throughout the SDK runtime.

#include <cstddef>
#include <cstdint>

typedef std::int8_t OdInt8;
typedef std::uint8_t OdUInt8;
typedef std::int16_t OdInt16;
typedef std::uint16_t OdUInt16;
typedef std::int32_t OdInt32;
typedef std::uint32_t OdUInt32;
typedef std::int64_t OdInt64;
typedef std::uint64_t OdUInt64;

// One UTF-16 code unit. wchar_t is 32 bits on Linux, so the SDK uses char16_t throughout.
typedef char16_t OdChar;

// Marks an argument that hands over an existing reference instead of adding one.
enum OdRxObjMod { kOdRxObjAttach };

// A UTF-16 string literal.
#define OD_T(x) u##x
