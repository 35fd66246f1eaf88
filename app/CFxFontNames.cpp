/*
 * Gathers font names in two passes, shape files from the folders first and TrueType families from
 * the database second, with the kind deciding which passes run.
 */
#include "CFxFontNames.h"

#include "CFxTTFDatabase.h"

#include <QDir>

OdArray<CFxString> CFxFontNames::List(int kind, const std::vector<CFxString>& fontFolders,
                                      const CFxTTFDatabase* trueTypeFonts) {
    OdArray<CFxString> names;
    if (kind == kAllFonts || kind == kShapeFonts) {
        for (const CFxString& folder : fontFolders) {
            const QFileInfoList files =
                QDir(folder.toQString()).entryInfoList({QStringLiteral("*.shx")}, QDir::Files, QDir::Name);
            // Only the file name is kept, so the result does not tell which folder a font came
            // from.
            for (const QFileInfo& file : files)
                names.push_back(CFxString(file.fileName()));
        }
    }
    if ((kind == kAllFonts || kind == kTrueTypeFonts) && trueTypeFonts) {
        for (const CFxString& family : trueTypeFonts->getFamilyNames())
            names.push_back(family);
    }
    return names;
}
