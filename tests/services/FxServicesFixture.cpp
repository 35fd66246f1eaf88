/*
 * Supplies the fixture's helpers that work on files and dialogs. One puts an empty module file
 * into the program folder, one answers dialogs while noting message texts, and one reads a setting
 * back from the profile files on disk rather than from the running services.
 */
#include "FxServicesFixture.h"

#include "CFxSettingsImpl.h"
#include "FxProfileFiles.h"

#include <QDir>

#include <QFile>
#include <QMessageBox>

void FxServicesTest::AddKestrumFile() {
    QFile file(m_programFolder.filePath(QStringLiteral("Kestrum" OD_MODULE_SUFFIX ".tx")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

void FxServicesTest::RecordMessageBoxes() {
    CFxScriptedAnswers::SetHandler([this](QDialog* dialog) -> std::optional<int> {
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            messageBoxes << box->text();
        // Other dialogs get this answer too, but leave no text behind.
        return QMessageBox::Ok;
    });
}

int FxServicesTest::SavedSystemLanguageInProfiles() {
    const QString folder = ProfilesFolder(0, false);
    if (folder.isEmpty())
        return -1;
    const CFxString group(u"preferences_system");
    const CFxString key(u"SavedSystemLanguage");
    for (const QString& profile : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        CFxSettingsImpl store(0, CFxString(QDir(folder).filePath(profile + "/profile.xml")), false);
        store.Open();
        // Contains is asked first so that a missing key gives -1 while a stored 0 still counts as
        // found. A negative stored value is passed over like a missing one, and the search goes on
        // in name order.
        const int language = store.Contains(group, key) ? store.GetInt(group, key) : -1;
        store.Close();
        if (language >= 0)
            return language;
    }
    return -1;
}
