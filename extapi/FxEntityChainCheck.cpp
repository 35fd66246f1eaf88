/*
 * Checks an entity's chain against a table of the groups its kind needs, and measures the text it
 * would store. The first fault found decides the answer, with the colour looked at before the
 * kind's own groups. Both functions only read the chain, which must end in a null next.
 */
#include "FxEntityChainCheck.h"

#include "OdDbText.h"
#include "kvt_resbufW.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

namespace {

// The groups each kind needs; a kind not listed needs none beyond its group 0.
struct Requirement {
    const char16_t* kind;
    std::initializer_list<short> groups;
};
const Requirement kRequirements[] = {
    {u"LINE", {10, 11}},      {u"CIRCLE", {10, 40}}, {u"ARC", {10, 40, 50, 51}}, {u"POINT", {10}},
    {u"TEXT", {10, 1}},       {u"MTEXT", {10, 1}},   {u"ELLIPSE", {10, 11, 40}}, {u"LWPOLYLINE", {10}},
    {u"SOLID", {10, 11, 12}}, {u"RAY", {10, 11}},    {u"XLINE", {10, 11}},
};

// Groups whose value must be positive for the kinds that need them: radii.
bool MustBePositive(const CFxString& kind, short group) {
    // An ellipse's group 40 only has to be present; its value is not checked here.
    return group == 40 && (kind == CFxString(u"CIRCLE") || kind == CFxString(u"ARC"));
}

// The first record with the group counts; later ones of the same number are not looked at.
const kvt_resbufW* Group(const kvt_resbufW* chain, short group) {
    for (const kvt_resbufW* rb = chain; rb; rb = rb->next)
        if (rb->restype == group)
            return rb;
    return nullptr;
}

} // namespace

short FxEntityChainFault(const CFxString& kind, const kvt_resbufW* chain) {
    // Colour numbers run from 0 (by block) to 256 (by layer).
    if (const kvt_resbufW* colour = Group(chain, 62))
        if (colour->value.shortValue < 0 || colour->value.shortValue > 256)
            return kErrnoGroupOutOfRange;
    for (const Requirement& requirement : kRequirements) {
        if (kind != CFxString(requirement.kind))
            continue;
        for (short group : requirement.groups) {
            const kvt_resbufW* found = Group(chain, group);
            if (!found)
                return kErrnoGroupMissing;
            // A CIRCLE with a radius of 0.0 is out of range, while one without group 40 has
            // already been answered as missing.
            if (MustBePositive(kind, group) && !(std::isfinite(found->value.real) && found->value.real > 0.0))
                return kErrnoGroupOutOfRange;
        }
    }
    return 0;
}

bool FxChainTextTooLong(const kvt_resbufW* chain) {
    bool paragraph = false;
    // The kind has to be known before the lengths are added up, hence a pass of its own; the last
    // group 0 with a string decides.
    for (const kvt_resbufW* rb = chain; rb; rb = rb->next)
        if (rb->restype == 0 && rb->value.string)
            paragraph = std::u16string_view(rb->value.string) == u"MTEXT";
    size_t length = 0;
    for (const kvt_resbufW* rb = chain; rb; rb = rb->next)
        if ((rb->restype == 1 || (paragraph && rb->restype == 3)) && rb->value.string) {
            length += std::char_traits<char16_t>::length(rb->value.string);
            // The pieces count together, and a sum of exactly kOdDbMaxTextLength still passes.
            if (length > size_t(kOdDbMaxTextLength))
                return true;
        }
    return false;
}
