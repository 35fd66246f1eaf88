// The host-services accessors are declared twice outside the variable table: by the SDK for its
// registry variables and by the kernel interface for the program's own. Both lists must name the
// table's variables with the same types in the same order; a mismatch fails the build here rather
// than as a missing or hidden override.

#include "CFxHostVariables.h"
#include "FxVariableTable.h"
#include "OdDbRegistryVariables.h"

#include <tuple>
#include <type_traits>

namespace {
constexpr bool SameText(const char* a, const char* b) {
    while (*a && *a == *b)
        ++a, ++b;
    return *a == *b;
}

template <size_t N> constexpr bool SameNames(const char* const (&a)[N], const char* const (&b)[N]) {
    for (size_t i = 0; i < N; ++i)
        if (!SameText(a[i], b[i]))
            return false;
    return true;
}

#define FX_TABLE_NAME(ID, NAME, ...) #NAME,
#define FX_TABLE_TYPE(ID, NAME, Type, ...) Type,
#define FX_LIST_NAME(Type, NAME) #NAME,
#define FX_LIST_TYPE(Type, NAME) Type,

constexpr const char* kTableRegistry[] = {FX_SYSVARS_REGISTRY(FX_TABLE_NAME)};
constexpr const char* kSdkRegistry[] = {ODDB_REGISTRY_VARIABLES(FX_LIST_NAME)};
constexpr const char* kTableOwn[] = {FX_SYSVARS_HOST(FX_TABLE_NAME)};
constexpr const char* kKernelOwn[] = {FX_HOST_VARIABLES(FX_LIST_NAME)};

static_assert(SameNames(kTableRegistry, kSdkRegistry), "registry rows differ from the SDK's accessors");
static_assert(SameNames(kTableOwn, kKernelOwn), "own host rows differ from the kernel interface's accessors");
static_assert(std::is_same_v<std::tuple<FX_SYSVARS_REGISTRY(FX_TABLE_TYPE) void>,
                             std::tuple<ODDB_REGISTRY_VARIABLES(FX_LIST_TYPE) void>>,
              "registry row types differ from the SDK's accessors");
static_assert(std::is_same_v<std::tuple<FX_SYSVARS_HOST(FX_TABLE_TYPE) void>,
                             std::tuple<FX_HOST_VARIABLES(FX_LIST_TYPE) void>>,
              "own host row types differ from the kernel interface's accessors");
} // namespace
