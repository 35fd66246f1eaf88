#pragma once
// The answer of an extension-API operation that cannot do its work: -5001 for a status, null for
// a pointer, 0 for other values; nothing for an operation without a result.

#include <type_traits>

template <typename Result> Result FxApiFailure() {
    if constexpr (std::is_void_v<Result>)
        return;
    else if constexpr (std::is_pointer_v<Result>)
        return nullptr;
    else if constexpr (std::is_same_v<Result, int>)
        return -5001;
    else
        return Result();
}
