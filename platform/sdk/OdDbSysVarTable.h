#pragma once
// Access to the variables of a database by name: every header variable, and the variables the
// database computes from its active viewport, current layout and file (BACKZ, CTAB, VIEWSIZE ...).
// Each name has a getter and, unless it is read-only, a setter that take the value as a result
// buffer. Record names stand for ids (CLAYER answers the layer's name and accepts a name); CTAB
// answers the layout's id and accepts an id or a layout name.

#include "OdResBuf.h"
#include "OdRxDictionary.h"
#include "OdSysVarInfo.h"

#include <cstring>
#include <string>
#include <vector>

class OdDbDatabase;
class OdRxDictionary;

class OdDbSysVarTable {
public:
    typedef OdResBufPtr (*GetFn)(const OdDbDatabase* db);
    typedef void (*SetFn)(OdDbDatabase* db, const OdResBuf* value);

    struct Entry {
        const char* name;
        GetFn get;
        SetFn set; // null for a read-only variable
    };

    // Puts one OdSysVarInfo entry per variable into the system-variable dictionary.
    static void registerEntries(OdRxDictionary* sysVarDictionary);

    // By name through the system-variable dictionary while the runtime is initialised (so that
    // entries a host replaced are the ones used), else straight from this table. A value is read in
    // its stored form (callers map it for showing); a value to set is first mapped to the stored
    // form with the entry's map function (direction 1), on a copy.
    // Raises eKeyNotFound for an unknown name.
    static OdResBufPtr get(const OdDbDatabase* db, const OdString& name);
    // Raises eKeyNotFound for an unknown name, eNotApplicable for a read-only one and
    // eInvalidInput for a value that does not suit the variable.
    static void set(OdDbDatabase* db, const OdString& name, const OdResBuf* value);
    // All entries, header variables first, then the computed ones.
    static const std::vector<Entry>& entries();
    static const Entry* find(const OdString& name);

    // The entry of a name as a by-name call found it, with the last stamp of the dictionaries at
    // the time: while it holds, no dictionary changed or went and the runtime kept its registry
    // (letting it go renews the stamp), so the registry still holds the variable dictionary and
    // the dictionary the entry, and the entry is used again without a look-up. Kept by the exact
    // spelling of the name in a few slots per thread; plain data, so that reaching the slots costs
    // no initialisation check. Names longer than a slot holds are looked up every time.
    struct FoundEntry {
        static constexpr size_t kMaxName = 32;
        char16_t name[kMaxName];
        size_t length;
        OdUInt64 stamp;
        const OdSysVarInfo* info;

        bool holds(const std::u16string& key) const {
            return info && key.size() == length && sameUnits(name, key.data(), length);
        }
        void keep(const std::u16string& key, OdUInt64 stampAt, const OdSysVarInfo* found) {
            info = nullptr;
            if (key.size() > kMaxName)
                return;
            length = key.size();
            std::char_traits<char16_t>::copy(name, key.data(), length);
            stamp = stampAt;
            info = found;
        }
        // Compares eight bytes a step, inline: a call to memcmp costs more than the compare of a
        // variable's name. The last step overlaps the one before when the length is not a
        // multiple of four units; names shorter than four units go unit by unit.
        static bool sameUnits(const char16_t* a, const char16_t* b, size_t n) {
            if (n < 4) {
                for (size_t i = 0; i < n; ++i)
                    if (a[i] != b[i])
                        return false;
                return true;
            }
            for (size_t i = 0; i + 4 < n; i += 4)
                if (word(a + i) != word(b + i))
                    return false;
            return word(a + n - 4) == word(b + n - 4);
        }
        static OdUInt64 word(const char16_t* units) {
            OdUInt64 w;
            std::memcpy(&w, units, sizeof w);
            return w;
        }
    };
    static constexpr size_t kFoundSlots = 32;
    static inline thread_local FoundEntry t_found[kFoundSlots];

    static FoundEntry& foundSlot(const std::u16string& name) {
        const size_t n = name.size();
        const size_t mix = n == 0 ? 0 : n * 7 + name[0] + name[n / 2] * 3 + name[n - 1] * 5;
        return t_found[mix % kFoundSlots];
    }
    // The entry a by-name call of this thread found for the name, while no dictionary changed
    // since; null otherwise. Inline and without calls, so that a read by name of a variable read
    // before costs a few dozen instructions besides the variable's own getter.
    static const OdSysVarInfo* keptEntry(const std::u16string& key) {
        const FoundEntry& slot = foundSlot(key);
        return slot.holds(key) && slot.stamp == OdRxDictionary::lastStamp() ? slot.info : nullptr;
    }
    // The getter of the name's kept entry; null when none is kept or the entry has no getter.
    static GetFn keptGetter(const OdString& name) {
        const OdSysVarInfo* kept = keptEntry(name.str());
        return kept ? kept->getFn : nullptr;
    }
};
