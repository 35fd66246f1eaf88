/*
 * Answers font lookups from a list of faces read lazily from font files. Both styles and
 * findByDescriptor go through load, which scans the folders once and fills m_styles;
 * setFontFolders empties that list so the next query scans again. Family names come straight from
 * Qt instead, so they need not match the scanned faces.
 */
#include "CFxTTFDatabase.h"

#include "OdFontTypes.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRawFont>
#include <QStandardPaths>

namespace {
// Bounds the scan of folders a user may fill with anything.
const int MaxFontFiles = 20000;

bool SameName(const CFxString& a, const CFxString& b) {
    return a.toQString().compare(b.toQString(), Qt::CaseInsensitive) == 0;
}

// Names are compared without folder and letter case: a text style may name the file alone.
bool SameFile(const CFxString& path, const CFxString& fileName) {
    return QFileInfo(path.toQString())
               .fileName()
               .compare(QFileInfo(fileName.toQString()).fileName(), Qt::CaseInsensitive) == 0;
}
} // namespace

CFxTTFDatabase* CFxTTFDatabase::instance() {
    static CFxTTFDatabase database;
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? &database : nullptr;
}

OdArray<CFxString> CFxTTFDatabase::getFamilyNames() const {
    OdArray<CFxString> names;
    for (const QString& family : QFontDatabase().families())
        names.push_back(CFxString(family));
    return names;
}

void CFxTTFDatabase::setFontFolders(const QStringList& folders) {
    m_folders = folders;
    m_foldersSet = true;
    m_loaded = false;
    // Pointers returned by findByDescriptor lead into this vector, so they must not be used after
    // the folders change.
    m_styles.clear();
}

const std::vector<CFxTTFStyle>& CFxTTFDatabase::styles() const {
    load();
    return m_styles;
}

void CFxTTFDatabase::load() const {
    if (m_loaded)
        return;
    // Set before the scan, so that folders without usable fonts are not searched again on every
    // query.
    m_loaded = true;
    const QStringList folders =
        m_foldersSet ? m_folders : QStandardPaths::standardLocations(QStandardPaths::FontsLocation);
    int files = 0;
    for (const QString& folder : folders) {
        QDirIterator it(folder, {QStringLiteral("*.ttf"), QStringLiteral("*.ttc"), QStringLiteral("*.otf")},
                        QDir::Files, QDirIterator::Subdirectories);
        // The count runs across all folders and includes files that fail to load, so the limit
        // bounds the work done, not the number of faces.
        while (it.hasNext() && files < MaxFontFiles) {
            const QString path = it.next();
            ++files;
            // A collection's first face stands for the file.
            const QRawFont font(path, 12);
            if (!font.isValid())
                continue;
            m_styles.emplace_back(0, CFxString(font.familyName()), CFxString(path),
                                  CFxString(font.styleName()), font.weight() >= QFont::Bold,
                                  font.style() != QFont::StyleNormal, true);
        }
    }
}

const CFxTTFStyle* CFxTTFDatabase::findByDescriptor(const OdTtfDescriptor& descriptor,
                                                    bool exactStyle) const {
    load();
    const CFxString fileName(descriptor.fileName());
    // A file name without a match is no failure: the search goes on by typeface.
    if (!fileName.isEmpty())
        for (const CFxTTFStyle& style : m_styles)
            if (SameFile(style.fileName(), fileName))
                return &style;
    const CFxString typeface(descriptor.typeface());
    const CFxTTFStyle* anyStyle = nullptr;
    for (const CFxTTFStyle& style : m_styles) {
        if (typeface.isEmpty() || !SameName(style.typeface(), typeface))
            continue;
        if (style.isBold() == descriptor.isBold() && style.isItalic() == descriptor.isItalic())
            return &style;
        // Keeps the first face as a fallback while the loop looks on: with Regular, Italic and
        // Bold in that order, a bold request passes over Regular and still returns Bold.
        if (!anyStyle)
            anyStyle = &style;
    }
    return exactStyle ? nullptr : anyStyle;
}
