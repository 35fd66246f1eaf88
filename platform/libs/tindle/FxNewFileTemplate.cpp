/*
 * Reads the last template's folder and file name from the profile's settings, between one Open and
 * its Close. Both outputs are cleared first, so an early return leaves no old values in them.
 */
#include "FxNewFileTemplate.h"

#include "CFxProfileManager.h"
#include "CFxSettings.h"

#include <QString>

bool GetLastNewFileTemplatePath(CFxProfile* profile, CFxString& folder, CFxString& file) {
    folder = CFxString();
    file = CFxString();
    CFxSettings* settings = profile ? profile->GetSettings() : nullptr;
    if (!settings)
        return false;
    const CFxString group(QString::fromLatin1(kLastNewFileTemplateGroup));
    settings->Open();
    QString folderText =
        settings->GetString(group, CFxString(QString::fromLatin1(kLastNewFileTemplateFolderKey))).toQString();
    file = settings->GetString(group, CFxString(QString::fromLatin1(kLastNewFileTemplateFileKey)));
    settings->Close();
    // Either slash counts as a separator: "Templates" becomes "Templates/", while an empty folder
    // stays empty rather than turning into the root.
    if (!folderText.isEmpty() && !folderText.endsWith(QLatin1Char('/')) &&
        !folderText.endsWith(QLatin1Char('\\')))
        folderText += QLatin1Char('/');
    folder = CFxString(folderText);
    return !file.toQString().isEmpty();
}
