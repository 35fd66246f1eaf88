// The lookup of a collection's Item argument, one rule for every collection: a text names a member
// by name, and a text that names none but reads as a number, or a number, is a position counted
// from 0. A lookup that finds nothing answers DISP_E_BADINDEX with words that name the index.
#pragma once

#include "FxOleAuto.h"

#include <functional>
#include <string>
#include <vector>

// byName (null for a collection without names) and byPosition answer whether they found a member,
// and keep it. S_OK when one did; DISP_E_BADINDEX when neither did; the conversion's failure for
// an argument that is no number and, where there are no names, no text that reads as one.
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

// DISP_E_BADINDEX, with words that name the index: `no item named "X"` for a text, `no item at
// position N` for a number. For a collection whose own rule found nothing.
HRESULT FxReportNoItem(const VARIANT& index);
