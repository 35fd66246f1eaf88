// The lookup of a collection's Item argument, one rule for every collection: a text names a member
// by name, and a text that names none but reads as a number, or a number, is a position counted
// from 0. A lookup that finds nothing (a name no member has, a position below 0, at or past the
// count, or too large for any collection) answers DISP_E_BADINDEX with words that name the index;
// an index that is neither a number nor a text (an object, an array) DISP_E_TYPEMISMATCH.
#pragma once

#include "FxOleAuto.h"

#include <functional>
#include <string>
#include <vector>

// byName (null for a collection without names) and byPosition (asked only for positions of 0 or
// more) answer whether they found a member, and keep it. S_OK when one did; else the failure
// above, with its words.
HRESULT FxLookUpItem(const VARIANT& index, const std::function<bool(const std::u16string& name)>& byName,
                     const std::function<bool(long position)>& byPosition);

// The lookup over a list of members: a position picks its member into *found.
template <class Member>
HRESULT FxLookUpItemIn(const VARIANT& index, const std::vector<Member>& members, Member* found,
                       const std::function<bool(const std::u16string& name)>& byName = nullptr) {
    return FxLookUpItem(index, byName, [&](long position) {
        if (static_cast<size_t>(position) >= members.size())
            return false;
        *found = members[static_cast<size_t>(position)];
        return true;
    });
}
