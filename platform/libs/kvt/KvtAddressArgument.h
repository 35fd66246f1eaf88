#pragma once
// Which arguments of the kit's exports are addresses, for libKVT's refusal of NULL and for the
// tests that call every export with NULL in each such place.

#include <cstdarg>
#include <cstdint>
#include <type_traits>

// An argument that is an address: a pointer of any kind (a text, a point, a name, a chain, an
// output, a callback, a handle) but the va_list of the variadic forms, and the dialog library's
// pointer-sized values (its out-parameters, callbacks and client data), which cross as intptr_t.
// The compiler's va_list carries attributes that type traits drop: nothing to warn about here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
#pragma GCC diagnostic ignored "-Wignored-attributes"
template <typename T>
constexpr bool kKvtIsAddress =
    (std::is_pointer_v<T> && !std::is_same_v<T, std::decay_t<va_list>>) || std::is_same_v<T, intptr_t>;
#pragma GCC diagnostic pop
