/*
 * Answers two font questions from the TrueType database: which face of a .TTC collection a
 * descriptor means, and which file, typeface and style a descriptor resolves to. Both methods get
 * the database through fontDatabase() and, when it is null, return 0 or false. A face index is
 * taken only from a style that lives in the file asked about.
 */
#include "CFxDbRootExtensionImpl.h"

#include "CFxTTFDatabase.h"

#include "OdFontTypes.h"

#include <QFileInfo>

namespace {
// The last four characters of name, upper-cased; empty for a shorter name.
QString upperSuffix(const OdString& name) {
    const QString text = CFxString(name).toQString();
    return text.size() < 4 ? QString() : text.right(4).toUpper();
}

// Gives -1 for a null style, one not from a file, or one from another file, which keeps a mismatch
// distinct from face 0.
int32_t indexFromFile(const CFxTTFStyle* style, const OdString& fileName) {
    if (!style || !style->isFromFile())
        return -1;
    // A bare file name matches the style's file in any folder.
    const QString given = CFxString(fileName).toQString();
    const QString own = style->fileName().toQString();
    const bool bare = !given.contains(QLatin1Char('/')) && !given.contains(QLatin1Char('\\'));
    // "b.ttc" matches a style stored as "/fonts/B.ttc"; "/x/b.ttc" does not, as a name with a
    // slash is compared whole.
    const QString compared = bare ? QFileInfo(own).fileName() : own;
    return compared.compare(given, Qt::CaseInsensitive) == 0 ? style->faceIndex() : -1;
}
} // namespace

const CFxTTFDatabase* CFxDbRootExtensionImpl::fontDatabase() const {
    return CFxTTFDatabase::instance();
}

int32_t CFxDbRootExtensionImpl::GetTtcFontIndex(const OdString& fileName, const OdTtfDescriptor& descriptor) {
    if (upperSuffix(fileName) != QLatin1String(".TTC"))
        return 0;
    const CFxTTFDatabase* database = fontDatabase();
    if (!database)
        return 0;
    int32_t index = indexFromFile(database->findByDescriptor(descriptor, true), fileName);
    if (index >= 0)
        return index;
    // Reached when the first search found no style or one from another file; the copy leaves the
    // caller's descriptor unchanged.
    OdTtfDescriptor withFile(descriptor);
    withFile.setFileName(fileName);
    index = indexFromFile(database->findByDescriptor(withFile, true), fileName);
    // Callers cannot tell the first face from no match.
    return index >= 0 ? index : 0;
}

bool CFxDbRootExtensionImpl::ResolveTtfDescriptor(const OdTtfDescriptor& descriptor,
                                                  OdTtfDescriptor& resolved, OdString& styleName) {
    const CFxTTFDatabase* database = fontDatabase();
    if (!database)
        return false;
    const CFxTTFStyle* style = database->findByDescriptor(descriptor, false);
    if (!style) {
        // Only a descriptor with a file name and no typeface gets a second search.
        if (!descriptor.typeface().isEmpty() || descriptor.fileName().isEmpty())
            return false;
        const QString fileName = CFxString(descriptor.fileName()).toQString();
        OdTtfDescriptor byName(descriptor);
        // "abc" and "abc.ttf" both search for typeface "abc"; "abc.shx" fails.
        if (!fileName.contains(QLatin1Char('.')))
            byName.setTypeFace(descriptor.fileName());
        else if (upperSuffix(descriptor.fileName()) == QLatin1String(".TTF") ||
                 upperSuffix(descriptor.fileName()) == QLatin1String(".TTC"))
            byName.setTypeFace(CFxString(fileName.left(fileName.size() - 4)));
        else
            return false;
        style = database->findByDescriptor(byName, false);
        if (!style)
            return false;
    }
    // Both arguments may be the same object. Fields other than file name and typeface carry over,
    // and a false return leaves both outputs untouched.
    if (&resolved != &descriptor)
        resolved = descriptor;
    resolved.setFileName(style->fileName());
    resolved.setTypeFace(style->typeface());
    styleName = style->styleName();
    return true;
}
