/*
 * Turns a text style into a font to measure with: the style's file and typeface are put to the
 * host, the file it settles on is loaded, and the outcome, null included, is cached. styleFont
 * looks in m_resolved and on a miss calls resolve, which ends in loadFont or loadFamily. Those two
 * own their fonts through m_fonts and m_families, while m_resolved merely points at them, so its
 * entries must not outlive the owning maps.
 */
#include "OdFontServices.h"

#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdDbSymbolTable.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdFontTypes.h"
#include "OdResBuf.h"
#include "OdShapeFont.h"
#include "FxRegularFile.h"

#include <fcntl.h>
#include <unistd.h>

namespace {
OdString extensionOf(const OdString& file) {
    const std::u16string name(file.c_str());
    const size_t dot = name.rfind(u'.');
    const size_t slash = name.find_last_of(u"/\\");
    // A dot before the last slash belongs to a folder: "a.b/txt" has no extension, "a.b/txt.shx"
    // has "shx".
    if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash))
        return OdString();
    return OdString(name.substr(dot + 1));
}

bool isTrueTypeFile(const OdString& file) {
    const OdString ext = extensionOf(file);
    return ext.iCompare(OdString("ttf")) == 0 || ext.iCompare(OdString("ttc")) == 0 ||
           ext.iCompare(OdString("otf")) == 0;
}

// The file name without folder and extension: the family a TrueType file is known by when the
// style names no typeface.
OdString baseNameOf(const OdString& file) {
    std::u16string name(file.c_str());
    const size_t slash = name.find_last_of(u"/\\");
    if (slash != std::u16string::npos)
        name = name.substr(slash + 1);
    const size_t dot = name.rfind(u'.');
    return OdString(dot == std::u16string::npos ? name : name.substr(0, dot));
}

bool isPath(const OdString& name) {
    return std::u16string(name.c_str()).find_first_of(u"/\\") != std::u16string::npos;
}

// A regular file that can be read; a FIFO of the same name would block the look.
bool fileExists(const OdString& path) {
    const int fd = FxOpenRegularFile(path.toUtf8().c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// The TrueType typeface a style keeps in its extended data (application "ACAD", first string).
OdString typefaceOf(const OdDbTextStyleTableRecord* style) {
    for (OdResBufPtr rb = style->xData(OdString("ACAD")); !rb.isNull(); rb = rb->next())
        if (rb->restype() == OdResBuf::kDxfXdAsciiString)
            return rb->getString();
    return OdString();
}

// Upper case makes names that differ in case alone share one cache entry.
std::u16string keyOf(const OdString& text) {
    return std::u16string(text.upper().c_str());
}
} // namespace

OdFontServices& OdFontServices::instance() {
    static OdFontServices services;
    return services;
}

const OdFont* OdFontServices::loadFont(const OdString& path, const OdString& typeface) {
    // The typeface is part of the key because the loader gets both names, so one file may give a
    // different font for each typeface.
    const std::u16string key = keyOf(path) + u'|' + keyOf(typeface);
    const auto known = m_fonts.find(key);
    if (known != m_fonts.end())
        return known->second.get();
    std::unique_ptr<OdFont> font;
    if (isTrueTypeFile(path)) {
        if (m_trueTypeLoader)
            font = m_trueTypeLoader(path, typeface);
    } else {
        font = OdShapeFont::load(path.toUtf8());
    }
    // A failed load is stored as null too, so the file is not read again. The pointer handed out
    // stays valid while the map grows, since the map owns the font through a unique_ptr.
    return (m_fonts[key] = std::move(font)).get();
}

const OdFont* OdFontServices::styleFont(OdDbDatabase* db, const OdDbObjectId& styleId) {
    if (!db || styleId.isNull())
        return nullptr;
    OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::cast(styleId.openObject());
    OdDbHostAppServices* host = db->appServices();
    if (style.isNull() || style->isShapeFile() || !host)
        return nullptr;
    const OdString file = style->fileName();
    const OdString typeface = typefaceOf(style.get());
    if (file.isEmpty() && typeface.isEmpty())
        return nullptr;
    char hostKey[32];
    std::snprintf(hostKey, sizeof hostKey, "%p|", static_cast<void*>(host));
    // The host's address leads the key because two hosts may choose different files for the same
    // names.
    const std::u16string key = OdString(hostKey).c_str() + keyOf(file) + u'|' + keyOf(typeface);
    const auto known = m_resolved.find(key);
    if (known != m_resolved.end())
        return known->second;
    // A resolution that comes back here (the font dialog's event loop repaints) meets the default
    // metrics instead of asking again.
    m_resolved[key] = nullptr;
    const OdFont* font = resolve(host, db, file, typeface);
    // The entry is looked up afresh, so the result is kept even if the map was emptied while
    // resolve ran.
    m_resolved[key] = font;
    return font;
}

// A shape font through the host's choice of file; a TrueType font through the map, then the
// face's file or its substitute, else the installed family by name.
const OdFont* OdFontServices::resolve(OdDbHostAppServices* host, OdDbDatabase* db, const OdString& file,
                                      const OdString& typeface) {
    // A typeface makes the style TrueType whatever its file is called; without one the file's
    // extension decides.
    const bool trueType = !typeface.isEmpty() || isTrueTypeFile(file);
    const OdString family = typeface.isEmpty() ? baseNameOf(file) : typeface;
    OdString chosen =
        host->getPreferableFont(file.isEmpty() ? family : file, trueType ? kFontTypeTrueType : kFontTypeShx);
    if (chosen.isEmpty() && trueType)
        host->ttfFileNameByDescriptor(OdTtfDescriptor(family, file), chosen);
    if (chosen.isEmpty())
        return trueType && m_trueTypeLoader ? loadFamily(family) : nullptr;
    // A bare name, or a path that cannot be opened, goes through the host's search with the
    // drawing as context.
    if (!isPath(chosen) || !fileExists(chosen))
        chosen = host->findFile(chosen, db, OdDbBaseHostAppServices::kFontFile);
    // The chosen file's own extension decides how it is read, not the kind asked for, so a shape
    // file may stand in for a TrueType font or the reverse.
    return chosen.isEmpty() ? nullptr : loadFont(chosen, isTrueTypeFile(chosen) ? family : OdString());
}

// Needs an installed loader, as calling an empty std::function throws; resolve checks this first.
const OdFont* OdFontServices::loadFamily(const OdString& family) {
    const std::u16string key = keyOf(family);
    const auto known = m_families.find(key);
    if (known != m_families.end())
        return known->second.get();
    return (m_families[key] = m_trueTypeLoader(OdString(), family)).get();
}

void OdFontServices::resolveStyleFonts(OdDbDatabase* db) {
    if (!db)
        return;
    OdDbSymbolTablePtr styles = OdDbSymbolTable::cast(db->getTextStyleTableId().openObject());
    if (styles.isNull())
        return;
    // The returned fonts are dropped here; what counts is that styleFont leaves them in
    // m_resolved.
    for (OdDbSymbolTableIteratorPtr it = styles->newIterator(); !it->done(); it->step())
        styleFont(db, it->getRecordId());
}

const OdFont* OdFontServices::paintingFace() {
    // The flag is separate from the pointer so that a loader that gave null is not asked again.
    // Without a loader it stays false, and one installed later is still tried.
    if (!m_paintingFaceRead && m_trueTypeLoader) {
        m_paintingFace = m_trueTypeLoader(OdString(), OdString());
        m_paintingFaceRead = true;
    }
    return m_paintingFace.get();
}

void OdFontServices::clear() {
    m_paintingFace.reset();
    m_paintingFaceRead = false;
    // These plain pointers go before the maps that own the fonts they point at. The loader itself
    // is kept.
    m_resolved.clear();
    m_fonts.clear();
    m_families.clear();
}
