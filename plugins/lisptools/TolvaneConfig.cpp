// Configuration values: (Fx_GetCfgStr), (Fx_GetCfgInt), (Fx_SetCfgStr), (Fx_SetCfgInt) over the host's
// configuration file. A read the host refuses is nil, never a default; a write counts as done only when
// reading it back gives the value again.

#include "TolvaneApi.h"

#include <cstring>

using namespace tolvane;

namespace {

constexpr int kTextBufferSize = 512;
// The default that tells a missing key apart from any value but itself.
constexpr int kMissingMarker = -2147483647;

// Section and key: the first two arguments, both strings.
bool SectionAndKey(const kvt_resbufA* args, const char*& section, const char*& key) {
    if (!IsString(args) || !IsString(args->next))
        return false;
    section = args->value.string;
    key = args->next->value.string;
    return true;
}

} // namespace

TOLVANE_EXPORT int GetCfgStr() {
    TolvaneArgs args;
    const char* section = nullptr;
    const char* key = nullptr;
    if (!SectionAndKey(args.First(), section, key)) {
        kvt_printf("\nError: invalid arguments calling (Fx_GetCfgStr Str:section Str:key)! ");
        kvt_retnil();
        return 0;
    }
    char buffer[kTextBufferSize] = {};
    if (kvt_getconfstring(section, key, "", buffer, kTextBufferSize - 1) == kRtNorm) {
        ReturnStringValue(buffer);
        return 0;
    }
    if (ErrorTextsEnabled())
        kvt_printf(
            "\nError in (Fx_GetCfgStr ...): Unable to get configuration string for %s in section [%s] !", key,
            section);
    kvt_retnil();
    return 0;
}

TOLVANE_EXPORT int GetCfgInt() {
    TolvaneArgs args;
    const char* section = nullptr;
    const char* key = nullptr;
    if (!SectionAndKey(args.First(), section, key)) {
        kvt_printf("\nError: Invalid arguments calling (Fx_GetCfgInt Str:section Str:key)! ");
        kvt_retnil();
        return 0;
    }
    const int value = kvt_getconfint(section, key, kMissingMarker);
    // The marker comes back for a missing key and for a key that holds it: a second read with
    // another default decides.
    if (value != kMissingMarker || kvt_getconfint(section, key, 0) != 0) {
        ReturnLong(value);
        return 0;
    }
    if (ErrorTextsEnabled())
        kvt_printf("\nError calling (Fx_GetConfInt %s %s): Unable to obtain the value! ", section, key);
    kvt_retnil();
    return 0;
}

TOLVANE_EXPORT int SetCfgStr() {
    TolvaneArgs args;
    const char* section = nullptr;
    const char* key = nullptr;
    const kvt_resbufA* first = args.First();
    if (!SectionAndKey(first, section, key) || !IsString(first->next->next)) {
        kvt_printf("\nError: invalid arguments calling (Fx_SetCfgStr Str:section Str:key Str:NewVal)! ");
        kvt_retnil();
        return 0;
    }
    const char* newValue = first->next->next->value.string;
    if (kvt_setconfstring(section, key, newValue) != kRtNorm) {
        if (ErrorTextsEnabled())
            kvt_printf(
                "\nError in (Fx_SetCfgStr ...): Unable to set configuration string for %s in section [%s] !",
                key, section);
        kvt_retnil();
        return 0;
    }
    char buffer[kTextBufferSize] = {};
    // Read back: the write holds only when the whole value comes back.
    if (kvt_getconfstring(section, key, "", buffer, kTextBufferSize - 1) == kRtNorm &&
        std::strcmp(buffer, newValue) == 0) {
        kvt_retstr(newValue);
        return 0;
    }
    if (ErrorTextsEnabled())
        kvt_printf("\nError in (Fx_SetCfgStr ...): Failed to write configuration for [%s] -> %s ", section,
                   key);
    kvt_retnil();
    return 0;
}

TOLVANE_EXPORT int SetCfgInt() {
    TolvaneArgs args;
    const char* section = nullptr;
    const char* key = nullptr;
    const kvt_resbufA* first = args.First();
    if (!SectionAndKey(first, section, key) || !IsInteger(first->next->next)) {
        kvt_printf("\nError: invalid arguments calling (Fx_SetCfgInt Str:section Str:key Int:NewVal)! ");
        kvt_retnil();
        return 0;
    }
    const kvt_resbufA* newValue = first->next->next;
    const int32_t value = IntegerOf(newValue);
    kvt_setconfint(section, key, value);
    // The default differs from the value, so a key that was not written cannot pass.
    const int32_t otherValue = int32_t(1u - uint32_t(value));
    if (kvt_getconfint(section, key, otherValue) == value) {
        kvt_resbufA result = *newValue;
        result.next = nullptr;
        kvt_retval(&result);
        return 0;
    }
    if (ErrorTextsEnabled())
        kvt_printf("\nError calling (Fx_SetConfInt %s %s): Failed to write new value for [%s]->%s = %ld! ",
                   section, key, section, key, long(value));
    kvt_retnil();
    return 0;
}
