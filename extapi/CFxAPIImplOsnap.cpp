// Object snap and text box of the extension API: the snap point of the objects under the aperture
// at a point for a list of snap modes, and the box a text of a chain occupies at the origin.

#include "CFxAPIImpl.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxHostAppServices.h"
#include "CFxOsnapPointImpl.h"
#include "CFxString.h"
#include "CFxUnitsFormatter.h"
#include "CFxView.h"
#include "FxEntityChainCheck.h"
#include "FxObjectChains.h"
#include "OdDbText.h"
#include "OdError.h"
#include "OdGeExtents3d.h"
#include "kvt_resbufW.h"

#include <cstring>
#include <string>

namespace {

constexpr int kRtNorm = 5100;
constexpr int kRtError = -5001;
constexpr short kErrnoBadSnapModes = 72;
constexpr short kFromBit = 2048;
constexpr short kNoneBits = 4096;
constexpr size_t kMaxWord = 255;

// Short names and the global names they stand for, tried in this order.
const char16_t* const kShortNames[][2] = {
    {u"cen", u"_cen"},   {u"ins", u"_ins"}, {u"mid", u"_mid"},       {u"nea", u"_nea"},
    {u"nod", u"_nod"},   {u"int", u"_int"}, {u"per", u"_per"},       {u"qua", u"_qua"},
    {u"tan", u"_tan"},   {u"end", u"_end"}, {u"appint", u"_appint"}, {u"from", u"_from"},
    {u"none", u"_none"}, {u"nxt", u"_nxt"}, {u"pnt", u"_pnt"},       {u"imp", u"_imp"},
};

// The four-character codes and their bits; "_non" ends the parse.
const struct {
    const char16_t* code;
    short bits;
} kModeCodes[] = {
    {u"_end", 1},    {u"_mid", 2},   {u"_cen", 4},   {u"_nod", 8},    {u"_qua", 16},        {u"_int", 32},
    {u"_ins", 64},   {u"_per", 128}, {u"_tan", 256}, {u"_nea", 512},  {u"_nxt", 512},       {u"_app", 1024},
    {u"_fro", 2048}, {u"_pnt", 8},   {u"_nex", 512}, {u"_imp", 1024}, {u"_non", kNoneBits},
};

char16_t Lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool StartsWithNoCase(const std::u16string& word, const char16_t* prefix) {
    const size_t n = std::char_traits<char16_t>::length(prefix);
    if (word.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (Lower(word[i]) != Lower(prefix[i]))
            return false;
    return true;
}

// The word with a leading short name replaced by its global name.
std::u16string Normalised(const std::u16string& word) {
    for (const auto& pair : kShortNames)
        if (StartsWithNoCase(word, pair[0]))
            return pair[1] + word.substr(std::char_traits<char16_t>::length(pair[0]));
    return word;
}

// The bits of one word; 0 when it matches no code.
short BitsOfWord(const std::u16string& word) {
    const std::u16string normal = Normalised(word);
    if (normal.size() < 4)
        return 0;
    for (const auto& mode : kModeCodes)
        if (StartsWithNoCase(normal.substr(0, 4), mode.code))
            return mode.bits;
    return 0;
}

} // namespace

int CFxAPIImpl::OsnapModeFlagsA(const char* modes, short* bits) {
    if (!modes)
        return OsnapModeFlagsW(nullptr, bits);
    const CFxString wide = AnsiArgToString(modes);
    return OsnapModeFlagsW(wide.c_str(), bits);
}

int CFxAPIImpl::OsnapModeFlagsW(const char16_t* modes, short* bits) {
    ClearError();
    if (!modes || !bits)
        return RefuseNull();
    *bits = 0;
    const char16_t* p = modes;
    while (*p == u' ')
        ++p;
    if (!*p)
        return kRtNorm;
    short result = 0;
    std::u16string word;
    for (;; ++p) {
        if (*p == u',' || !*p) {
            const short wordBits = BitsOfWord(word);
            if (wordBits == kNoneBits) {
                *bits = kNoneBits;
                return kRtNorm;
            }
            if (wordBits == 0)
                return kRtError;
            result = static_cast<short>(result | wordBits);
            word.clear();
            if (!*p)
                break;
            continue;
        }
        // Blanks are allowed only before the first word.
        if (*p == u' ' || *p == u'\t' || word.size() >= kMaxWord)
            return kRtError;
        word.push_back(*p);
    }
    *bits = (result & kFromBit) ? kFromBit : result;
    return kRtNorm;
}

int CFxAPIImpl::OsnapA(const double* point, const char* modes, double* result) {
    const CFxString wide = AnsiArgToString(modes);
    return OsnapW(point, modes ? wide.c_str() : nullptr, result);
}

int CFxAPIImpl::OsnapW(const double* point, const char16_t* modes, double* result) {
    // No point to snap, or no modes to snap by, is a null argument, not a mode not known.
    if (!result || !point || !modes)
        return RefuseNull();
    ClearError();
    if (!GetDatabaseIfAny())
        return kRtError;
    short bits = 0;
    if (OsnapModeFlagsW(modes, &bits) == kRtNorm && bits != 0 && bits != kFromBit)
        return OsnapByFlags(point, bits, result);
    SetErrno(kErrnoBadSnapModes);
    return kRtError;
}

int CFxAPIImpl::OsnapByFlags(const double* point, short bits, double* result) {
    if (!result || !point)
        return RefuseNull();
    ClearError();
    CFxDatabase* db = GetDatabaseIfAny();
    CFxView* view = GetActiveView();
    CFxUnitsFormatter* units = db ? db->GetUnitsFormatter() : nullptr;
    OdGePoint3d user;
    if (!units || !view || !result || GetPoint3D(point, user) != kRtNorm)
        return kRtError;
    OdGePoint3d world;
    if (units->PointFromUCS(world, user) != kRtNorm)
        return kRtError;
    auto* services = dynamic_cast<CFxHostAppServices*>(db->appServices());
    const int aperture = services && services->getAPERTURE() > 0 ? services->getAPERTURE() : 10;
    OdDbObjectId space = view->GetBlockId();
    if (space.isNull())
        space = db->getModelSpaceId();
    // "None" snaps to nothing: the point stays where it is.
    if (bits & kNoneBits) {
        GetPointKVT(user, result);
        return kRtNorm;
    }
    // An extension's call is no pointer move: it may look as long as it needs, and Escape stops it.
    CFxPointerBudget budget = CFxPointerBudget::ForPick();
    CFxOsnapPointImpl::Query query{
        space,  view->worldToEye(), world, nullptr, aperture * view->GetPixelSize(), bits & 2047, false,
        &budget};
    CFxOsnapPointImpl found;
    if (!CFxOsnapPointImpl::Find(query, found))
        return kRtError;
    OdGePoint3d snapped;
    if (units->PointToUCS(snapped, found.GetPoint()) != kRtNorm)
        return kRtError;
    GetPointKVT(snapped, result);
    return kRtNorm;
}

int CFxAPIImpl::TextBoxA(const kvt_resbufA* chain, double* lower, double* upper) {
    kvt_resbufW* wide = ConvertToW(chain);
    const int status = TextBoxW(wide, lower, upper);
    FreeResbufChainW(wide);
    return status;
}

int CFxAPIImpl::TextBoxW(const kvt_resbufW* chain, double* lower, double* upper) {
    ClearError();
    CFxDatabase* db = GetDatabaseIfAny();
    if (!db || !lower || !upper)
        return kRtError;
    // No chain describes no text to measure, and one whose text no text may hold describes none
    // either (the kit refuses to make it).
    if (!chain)
        return RefuseWith(KVT_ERRNO_NULL_ARGUMENT);
    if (FxChainTextTooLong(chain))
        return RefuseWith(KVT_ERRNO_BAD_VALUE);
    kvt_resbufW* copy = nullptr;
    try {
        OdDbTextPtr text = OdDbText::createObject();
        text->setDatabaseDefaults(db);
        text->setHeight(db->getTEXTSIZE());
        if (!db->getTEXTSTYLE().isNull())
            text->setTextStyle(db->getTEXTSTYLE());
        if (chain && CopyResbufW(chain, &copy) != kRtNorm)
            return kRtError;
        // What names a drawing object does not belong to a text that is only measured.
        for (const int restype : {-1, 330, 5})
            for (kvt_resbufW* rb = nullptr; GetResBuf(copy, restype, rb) == kRtNorm;)
                RemoveResbufByType(&copy, restype);
        kvt_resbufW* kind = nullptr;
        if (GetResBuf(copy, 0, kind) != kRtNorm) {
            kind = NewRbW(0);
            if (!kind || !(kind->value.string = StrDupW(u"TEXT"))) {
                FreeResbufChainW(kind);
                FreeResbufChainW(copy);
                return kRtError;
            }
            kind->next = copy;
            copy = kind;
        }
        ResbufChainToObject(text.get(), copy, true, this);
        FreeResbufChainW(copy);
        copy = nullptr;
        text->setRotation(0.0);
        text->setPosition(OdGePoint3d());
        text->setAlignmentPoint(OdGePoint3d());
        text->setHorizontalMode(0);
        text->setVerticalMode(0);
        text->adjustAlignment(nullptr);
        OdGeExtents3d extents; // empty: minimum 1e20, maximum -1e20
        if (text->getGeomExtents(extents) != eOk)
            return kRtError;
        GetPointKVT(extents.minPoint(), lower);
        GetPointKVT(extents.maxPoint(), upper);
        return kRtNorm;
    } catch (const OdError&) {
        FreeResbufChainW(copy);
        return kRtError;
    }
}
