// The one engine behind every property of the options' sections. A section lists its properties
// as rows X(Name, Type, Rule, Store): the automation name and type, the conversion rule and the
// kernel store. The rows expand into the put/get declarations of the section class and into their
// bodies, which hand the row's rule and store to FxPutPreference / FxGetPreference.
//
// Stores are looked up afresh on every call; a missing store (no current profile) answers E_FAIL.
// The automation layer validates nothing: a value the store refuses is dropped silently and the
// call still answers S_OK. A kernel OdError on the way answers E_FAIL.
#pragma once

#include "CFxHostAppServices.h"
#include "CFxPreferences.h"
#include "CFxString.h"
#include "CFxSystemFiles.h"
#include "FxComTypes.h"
#include "FxOleAuto.h"
#include "FxPreferenceStores.h"
#include "OdError.h"

#include <cstdint>
#include <type_traits>
#include <vector>

// Runs body (which answers an HRESULT); a kernel error answers E_FAIL.
template <class Body> HRESULT FxPreferenceCall(Body&& body) {
    try {
        return body();
    } catch (const OdError&) {
        return E_FAIL;
    }
}

// A store: reach() finds the kernel object (null when there is none), get(object) reads the value
// in the store's own type, set(object, value) writes it (a refusal is the store's own affair).
template <class Reach, class Get, class Set> struct FxPreferenceStore {
    Reach reach;
    Get get;
    Set set;
};
template <class Reach, class Get, class Set>
FxPreferenceStore<Reach, Get, Set> FxMakePreferenceStore(Reach reach, Get get, Set set) {
    return {reach, get, set};
}

// Host variable NAME of the host services.
#define FX_PREF_HOST(NAME)                                                                                   \
    FxMakePreferenceStore([] { return FxPreferenceHostVariables(); },                                        \
                          [](CFxHostAppServices& host) { return host.get##NAME(); },                         \
                          [](CFxHostAppServices& host, auto value) { host.set##NAME(value); })
// Value KEY of the current profile's preference group Group (Display, Drafting, OpenSave, ...).
#define FX_PREF_GROUP(Group, KEY)                                                                            \
    FxMakePreferenceStore(                                                                                   \
        []() -> CFxPreferences##Group* {                                                                     \
            CFxPreferences* preferences = FxCurrentPreferences();                                            \
            return preferences ? preferences->Get##Group##Preferences() : nullptr;                           \
        },                                                                                                   \
        [](CFxPreferences##Group& group) { return group.Get##KEY(); },                                       \
        [](CFxPreferences##Group& group, const auto& value) { group.Set##KEY(value); })
// Entry NAME of the current profile's support files.
#define FX_PREF_FILES(NAME)                                                                                  \
    FxMakePreferenceStore([] { return FxCurrentSystemFiles(); },                                             \
                          [](CFxSystemFiles& files) { return files.Get##NAME(); },                           \
                          [](CFxSystemFiles& files, const auto& value) { files.Set##NAME(value); })
// No store at all (see FxNoOp).
#define FX_PREF_NONE 0

// Reads the store and hands the value to use; E_FAIL without the store.
template <class Store, class Use> HRESULT FxReadPreference(const Store& store, Use&& use) {
    return FxPreferenceCall([&]() -> HRESULT {
        auto* object = store.reach();
        if (!object)
            return E_FAIL;
        return use(store.get(*object));
    });
}

// The store's value type.
template <class Store>
using FxPreferenceValue =
    std::decay_t<decltype(std::declval<const Store&>().get(*std::declval<const Store&>().reach()))>;

// Writes make(object) to the store: make gets the store's object, so that a rule may read the
// current value first. E_FAIL without the store.
template <class Store, class Make> HRESULT FxWritePreference(const Store& store, Make&& make) {
    return FxPreferenceCall([&]() -> HRESULT {
        auto* object = store.reach();
        if (!object)
            return E_FAIL;
        store.set(*object, make(*object));
        return S_OK;
    });
}

namespace fxpref {
// A BSTR as text; a null BSTR is the empty string.
inline std::u16string Text(BSTR text) {
    return text ? std::u16string(text, SysStringLen(text)) : std::u16string();
}
inline BSTR NewBstr(const char16_t* text, int length) {
    return SysAllocStringLen(text, static_cast<UINT>(length));
}
inline BSTR NewBstr(const CFxString& text) {
    return NewBstr(text.c_str(), text.length());
}
inline BSTR NewBstr(const OdString& text) {
    return NewBstr(text.c_str(), text.getLength());
}
} // namespace fxpref

// VARIANT_BOOL in and out: true exactly for VARIANT_TRUE; a number store receives 1 or 0 and reads
// true when nonzero.
struct FxBool {
    template <class Store> HRESULT Put(const Store& store, VARIANT_BOOL value) const {
        using Value = FxPreferenceValue<Store>;
        return FxWritePreference(store,
                                 [&](auto&) { return static_cast<Value>(value == VARIANT_TRUE ? 1 : 0); });
    }
    template <class Store> HRESULT Get(const Store& store, VARIANT_BOOL* out) const {
        return FxReadPreference(store, [&](const auto& value) -> HRESULT {
            *out = value ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        });
    }
};

// Numbers, enumerations and colours pass as they are: a 16-bit store keeps the low 16 bits and
// reads back sign-extended.
struct FxNumber {
    template <class Store, class Arg> HRESULT Put(const Store& store, Arg value) const {
        using Value = FxPreferenceValue<Store>;
        const auto wide = static_cast<std::int64_t>(value);
        return FxWritePreference(store, [&](auto&) { return static_cast<Value>(wide); });
    }
    template <class Store, class Out> HRESULT Get(const Store& store, Out* out) const {
        return FxReadPreference(store, [&](const auto& value) -> HRESULT {
            *out = static_cast<Out>(static_cast<std::int64_t>(value));
            return S_OK;
        });
    }
};

// Text in and out, through the store's own string type.
struct FxText {
    template <class Store> HRESULT Put(const Store& store, BSTR value) const {
        using Value = FxPreferenceValue<Store>;
        const std::u16string text = fxpref::Text(value);
        return FxWritePreference(store,
                                 [&](auto&) { return Value(text.c_str(), static_cast<int>(text.size())); });
    }
    template <class Store> HRESULT Get(const Store& store, BSTR* out) const {
        return FxReadPreference(store, [&](const auto& value) -> HRESULT {
            *out = fxpref::NewBstr(value);
            return S_OK;
        });
    }
};

// A list of folders as one text joined by ";": a put splits the text into entries (an empty text
// is one empty entry), a get joins every entry. An empty list cannot be shown and answers E_FAIL.
struct FxPathList {
    static std::vector<CFxString> Split(BSTR value);
    static CFxString Join(const std::vector<CFxString>& entries);

    template <class Store> HRESULT Put(const Store& store, BSTR value) const {
        const std::vector<CFxString> entries = Split(value);
        return FxWritePreference(store, [&](auto&) { return entries; });
    }
    template <class Store> HRESULT Get(const Store& store, BSTR* out) const {
        return FxReadPreference(store, [&](const std::vector<CFxString>& entries) -> HRESULT {
            if (entries.empty())
                return E_FAIL;
            *out = fxpref::NewBstr(Join(entries));
            return S_OK;
        });
    }
};

// One bit of a 16-bit host variable. A VARIANT_BOOL argument sets the bit exactly for
// VARIANT_TRUE and reads back as a boolean; a numeric argument sets it by its own bit 0 and reads
// back as 0 or 1. The other bits stay as they were.
struct FxBit {
    short mask;

    template <class Store, class Arg> HRESULT Put(const Store& store, Arg value) const {
        bool on;
        if constexpr (std::is_same_v<Arg, VARIANT_BOOL>)
            on = value == VARIANT_TRUE;
        else
            on = (static_cast<long>(value) & 1) != 0;
        return FxWritePreference(store, [&](auto& object) {
            const short current = store.get(object);
            return static_cast<short>(on ? (current | mask) : (current & ~mask));
        });
    }
    template <class Store, class Out> HRESULT Get(const Store& store, Out* out) const {
        return FxReadPreference(store, [&](short value) -> HRESULT {
            const bool on = (value & mask) != 0;
            if constexpr (std::is_same_v<Out, VARIANT_BOOL>)
                *out = on ? VARIANT_TRUE : VARIANT_FALSE;
            else
                *out = static_cast<Out>(on ? 1 : 0);
            return S_OK;
        });
    }
};

// A property without a store: the put keeps nothing, the get answers an empty text.
struct FxNoOp {
    template <class Store> HRESULT Put(const Store&, BSTR) const { return S_OK; }
    template <class Store> HRESULT Get(const Store&, BSTR* out) const {
        *out = fxpref::NewBstr(u"", 0);
        return S_OK;
    }
};

template <class Rule, class Store, class Arg>
HRESULT FxPutPreference(const Rule& rule, const Store& store, Arg value) {
    return rule.Put(store, value);
}

template <class Rule, class Store, class Out>
HRESULT FxGetPreference(const Rule& rule, const Store& store, Out* out) {
    if (!out)
        return E_INVALIDARG;
    return rule.Get(store, out);
}

// The declarations and bodies a row expands into. FX_PREFERENCE_SECTION names the class whose
// bodies a source file defines.
#define FX_PREFERENCE_PROPERTY_DECLARATION(Name, Type, Rule, Store)                                          \
    HRESULT put_##Name(Type value) override;                                                                 \
    HRESULT get_##Name(Type* value) override;
#define FX_PREFERENCE_PROPERTY_DEFINITION(Name, Type, Rule, Store)                                           \
    HRESULT FX_PREFERENCE_SECTION::put_##Name(Type value) {                                                  \
        return FxPutPreference(Rule, Store, value);                                                          \
    }                                                                                                        \
    HRESULT FX_PREFERENCE_SECTION::get_##Name(Type* value) {                                                 \
        return FxGetPreference(Rule, Store, value);                                                          \
    }
