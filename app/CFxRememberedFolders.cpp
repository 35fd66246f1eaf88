/*
 * Decides where file dialogs start and keeps that choice up to date. There are two stores: a host
 * variable for each kind, and m_lastUsedFolder, which lives only in this object and serves new
 * drawings. GetFolder turns to the profile only while the variable is empty, whereas
 * GetDefaultSaveFolder may prefer the profile to the remembered folder. SetFolder for the open
 * kind and SetLastSaveFile update both stores.
 */
#include "CFxRememberedFolders.h"

#include "CFxFileData.h"
#include "FxHostVariableSet.h"

#include "CRaDuvuzarer.h"

#include <QDir>
#include <QFileInfo>

namespace {

enum class Fallback { kDrawings, kXref, kSupport };

struct FolderRow {
    CFxRememberedFolders::Kind kind;
    const char* variable;
    Fallback fallback;
};

// The rows must stand in the order of the Kind enumerators, because RowOf uses the kind as an
// index. A kind added to the enum needs its row at the same position.
const FolderRow kFolderRows[] = {
    {CFxRememberedFolders::kOpen, "LASTOPENFOLDER", Fallback::kDrawings},
    {CFxRememberedFolders::kAttach, "LASTATTACHFOLDER", Fallback::kXref},
    {CFxRememberedFolders::kInsert, "LASTINSERTFOLDER", Fallback::kDrawings},
    {CFxRememberedFolders::kShape, "LASTSHAPEFOLDER", Fallback::kSupport},
    {CFxRememberedFolders::kScript, "LASTSCRIPTFOLDER", Fallback::kSupport},
    {CFxRememberedFolders::kLisp, "LASTLISPFOLDER", Fallback::kSupport},
};

const FolderRow& RowOf(CFxRememberedFolders::Kind kind) {
    return kFolderRows[kind];
}

QString NativeSeparator() {
    return QString(QDir::separator());
}

} // namespace

// Gives the absolute folder of a file with a trailing separator: /a/b.dxf becomes /a/. A relative
// path is resolved against the current directory.
CFxString CFxRememberedFolders::FolderOf(const CFxString& filePath, const QString& separator) {
    if (filePath.isEmpty())
        return {};
    QString folder = QFileInfo(filePath.toQString()).dir().absolutePath();
    // A root folder already ends with its separator; a second one would make "//".
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(separator))
        folder += separator;
    return folder;
}

CFxString CFxRememberedFolders::FirstOf(const std::vector<CFxString>& folders) {
    return folders.empty() ? CFxString() : folders.front();
}

CFxString CFxRememberedFolders::Fallback(Kind kind) {
    CFxProfileFolders& profile = GetProfileFolders();
    switch (RowOf(kind).fallback) {
    case Fallback::kDrawings:
        return FirstOf(profile.GetDrawingsPaths());
    case Fallback::kXref:
        return profile.GetXrefPath();
    case Fallback::kSupport:
        return FirstOf(profile.GetSupportPaths());
    }
    return {};
}

CFxString CFxRememberedFolders::GetFolder(Kind kind) {
    const CFxString stored = GetHostVariables().GetString(RowOf(kind).variable);
    // The fallback is returned but not stored, so a later change of the profile folder still takes
    // effect.
    return stored.isEmpty() ? Fallback(kind) : stored;
}

void CFxRememberedFolders::SetFolder(Kind kind, const CFxString& filePath) {
    // The open folder keeps "/" in the session's member, which Qt dialogs take as is.
    const CFxString folder = FolderOf(filePath, kind == kOpen ? QStringLiteral("/") : NativeSeparator());
    if (kind == kOpen)
        m_lastUsedFolder = folder;
    // Where the dialogs start is kept for the user, not an edit of the active drawing.
    FxUnrecordedHostVariableScope unrecorded;
    GetHostVariables().SetString(RowOf(kind).variable, CFxString(QDir::toNativeSeparators(folder)));
}

void CFxRememberedFolders::SetLastSaveFile(const CFxString& filePath) {
    const CFxString folder = FolderOf(filePath, NativeSeparator());
    // Set directly and not through SetFolder, so the session's folder gets native separators here
    // and not "/".
    m_lastUsedFolder = folder;
    CFxHostServicesFolderVariables& variables = GetHostVariables();
    variables.SetString(RowOf(kOpen).variable, CFxString(QDir::toNativeSeparators(folder)));
    variables.SetString("SAVENAME", filePath);
}

CFxString CFxRememberedFolders::GetDefaultSaveFolder(const CFxFileData* fileData) {
    // A null record is caught first, so IsNewFile is not called on it.
    if (!fileData || fileData->IsNewFile()) {
        CFxProfileFolders& profile = GetProfileFolders();
        // The profile's default location wins even when a last-used folder is known.
        if (m_lastUsedFolder.isEmpty() || profile.GetUseDefaultFileLocationSetting())
            return FirstOf(profile.GetDrawingsPaths());
        return m_lastUsedFolder;
    }
    // From here on the drawing has a file, and neither the profile nor the last-used folder plays
    // a part.
    const QFileInfo file(fileData->GetFilename().toQString());
    if (!QFileInfo::exists(file.path()))
        QDir().mkpath(file.path());
    return file.absolutePath();
}

CFxString CFxRememberedFolders::GetOpenFilterExtension() {
    // Index 5 depends on the resources: it gives their legacy extension when that format is
    // displayed, else ".dwg". An index outside 1 to 5, such as 0, also gives ".dwg".
    switch (GetHostVariables().GetInt("OPENFILTERINDEX")) {
    case 1:
        return ".dxf";
    case 2:
        return ".dwf";
    case 3:
        return ".dwt";
    case 4:
        return ".shp";
    case 5: {
        const CRaDuvuzarer resources;
        if (resources.displayLegacyFormat())
            return resources.getLegacyFormatExtension();
        return ".dwg";
    }
    default:
        return ".dwg";
    }
}
