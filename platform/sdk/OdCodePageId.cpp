/*
 * Maps code page numbers to their drawing-file names and back through one table indexed by the
 * number. Both functions read the same table, so a name written by one is found again by the
 * other.
 */
#include "OdCodePageId.h"

namespace {

// The order must follow OdCodePageId exactly, and the names must be upper case, because namesPage
// folds only the other side.
const char* const kNames[CP_CNT] = {
    "UNDEFINED", "ASCII",     "ISO8859-1", "ISO8859-2", "ISO8859-3", "ISO8859-4", "ISO8859-5", "ISO8859-6",
    "ISO8859-7", "ISO8859-8", "ISO8859-9", "DOS437",    "DOS850",    "DOS852",    "DOS855",    "DOS857",
    "DOS860",    "DOS861",    "DOS863",    "DOS864",    "DOS865",    "DOS869",    "DOS932",    "MACINTOSH",
    "BIG5",      "KSC5601",   "JOHAB",     "DOS866",    "ANSI_1250", "ANSI_1251", "ANSI_1252", "GB2312",
    "ANSI_1253", "ANSI_1254", "ANSI_1255", "ANSI_1256", "ANSI_1257", "ANSI_874",  "ANSI_932",  "ANSI_936",
    "ANSI_949",  "ANSI_950",  "ANSI_1361", "UTF16",     "ANSI_1258", "UTF8"};

} // namespace

OdString odCodePageName(OdCodePageId id) {
    return id >= 0 && id < CP_CNT ? OdString(kNames[id]) : OdString();
}

namespace {
// Whether the name equals the upper-case ASCII text as OdString::iCompare compares, without
// making a string of the text.
bool namesPage(const OdString& name, const char* upper) {
    const std::u16string& text = name.str();
    size_t i = 0;
    for (; i < text.size() && upper[i]; ++i)
        if (odToUpper(text[i]) != static_cast<char16_t>(upper[i]))
            return false;
    // Both must end together, or "ANSI_125" would match "ANSI_1250".
    return i == text.size() && !upper[i];
}
} // namespace

OdCodePageId odCodePageFromName(const OdString& name) {
    // An empty name matches no entry and so gives CP_UNDEFINED.
    for (int i = 0; i < CP_CNT; ++i)
        if (namesPage(name, kNames[i]))
            return static_cast<OdCodePageId>(i);
    return CP_UNDEFINED;
}
