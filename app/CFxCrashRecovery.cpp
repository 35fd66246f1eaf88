#include "CFxCrashRecovery.h"

#include "CFxCrashEnvironment.h"
#include "CFxDatabase.h"
#include "CFxFileData.h"
#include "FxNamedFile.h"
#include "FxOwnFilesQt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <atomic>

namespace {

std::atomic<bool> g_recoveryPending{true};

const int kYes = 6;
const int kYesNoCritical = 20;
const int kOkCritical = 16;

QString Translate(const char* text) {
    return QCoreApplication::translate("CFxSystemServicesImpl", text);
}

QString RecoveryFolder(const QString& drawingFileName, const std::vector<QString>& drawingsPaths) {
    const QFileInfo info(drawingFileName);
    if (info.isAbsolute() && info.dir().exists())
        return QDir::toNativeSeparators(info.absolutePath() + QLatin1Char('/'));
    if (drawingsPaths.empty())
        return QString();
    // A folder stored without its separator still gets one, so the name does not run into it.
    QString folder = drawingsPaths.front();
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

// Saves the drawing under the recovery name with no backup: a drawing never saved becomes what
// its name says (the name of a new drawing ends in ".dwg", one an extension named may end in ".dxf").
bool SaveCopy(CFxDatabase* db, const QString& recoveryName) {
    CFxFileData record(*db->GetFileData());
    record.SetFilename(CFxString(recoveryName));
    if (record.IsNewFile()) {
        record.SetType(CFxFileData::DrawingTypeOfName(recoveryName, CFxFileData::kDwg));
        record.SetDwgVersion(OdDb::vAC24);
    }
    return db->Save(&record, true);
}

} // namespace

namespace {

// The recovery names of a drawing in the order they are tried: "_recover_<date>", then
// "_recover_<n>_<date>" for n from 0.
FxNameAt RecoveryNames(const QString& drawingFileName, const QDate& date,
                       const std::vector<QString>& drawingsPaths) {
    const QFileInfo info(drawingFileName);
    const QString stem = RecoveryFolder(drawingFileName, drawingsPaths) + info.completeBaseName();
    const QString tail = date.toString(Qt::ISODate) + QLatin1Char('.') + info.completeSuffix();
    return [stem, tail](unsigned index) {
        const QString name = index == 0 ? stem + QStringLiteral("_recover_") + tail
                                        : stem + QStringLiteral("_recover_%1_").arg(index - 1) + tail;
        return FxLocalName(name);
    };
}

QString FromLocal(const std::string& name) {
    return QFile::decodeName(QByteArray::fromStdString(name));
}

// The recovery copy's name, made at once as an empty file of the person's under the first
// recovery name nothing is at: the drawing is then saved over that file, never through a link
// another user planted under a recovery name in a shared folder. Without a folder that takes
// it, the name alone, for the save to fail with words.
QString MakeRecoveryFile(const QString& drawingFileName, const QDate& date,
                         const std::vector<QString>& drawingsPaths) {
    const QString made = FromLocal(FxReserveNamedFile(
        FxNamedFileKind::kRecoveryCopy, RecoveryNames(drawingFileName, date, drawingsPaths), 0666));
    return made.isEmpty() ? CFxCrashRecovery::RecoveryFileName(drawingFileName, date, drawingsPaths) : made;
}

} // namespace

QString CFxCrashRecovery::RecoveryFileName(const QString& drawingFileName, const QDate& date,
                                           const std::vector<QString>& drawingsPaths) {
    const FxNameAt names = RecoveryNames(drawingFileName, date, drawingsPaths);
    const QString name = FromLocal(FxFirstFreeName(FxNamedFileKind::kRecoveryCopy, names));
    return name.isEmpty() ? FromLocal(names(0)) : name;
}

void CFxCrashRecovery::Rearm() {
    g_recoveryPending = true;
}

void CFxCrashRecovery::Run(CFxCrashEnvironment& environment) {
    if (!g_recoveryPending.exchange(false))
        return;
    const QString program = environment.ProgramName();
    const QString title = Translate("%1 Alert").arg(program, 0, QLatin1Char(' '));
    const std::vector<FxCrashDocument> documents = environment.Documents();
    bool attempted = false;
    bool allSaved = true;
    for (const FxCrashDocument& document : documents) {
        CFxDatabase* db = document.database;
        if (!db)
            continue;
        CFxFileData* own = db->GetFileData();
        const QString recoveryName = MakeRecoveryFile(own->GetFilename().toQString(), environment.Today(),
                                                      environment.DrawingsPaths());
        const QString question =
            Translate("The program must close. Before the program closes, you can try to save changes "
                      "in:\n\n%1\n\nAny changes that are saved are those prior to the last command you "
                      "used.\n\nDo you want to try to save changes?")
                .arg(recoveryName);
        if (environment.MessageBox(question, title, kYesNoCritical) != kYes) {
            FxRemoveOwnFile(recoveryName);
            continue;
        }
        attempted = true;
        if (!SaveCopy(db, recoveryName)) {
            allSaved = false;
            FxRemoveOwnFile(recoveryName);
        }
    }
    if (documents.empty() || !attempted)
        return;
    // Completion is reported only when every attempted save worked.
    const QString text = allSaved ? Translate("Saving Completed. %1 will now create a crash report.")
                                  : Translate("Saving failed. %1 will now create a crash report.");
    environment.MessageBox(text.arg(program), title, kOkCritical);
}

std::vector<CFxCrashRecovery::Saved> CFxCrashRecovery::SaveModified(CFxCrashEnvironment& environment) {
    std::vector<Saved> saved;
    for (const FxCrashDocument& document : environment.Documents()) {
        CFxDatabase* db = document.database;
        if (!db)
            continue;
        CFxFileData* own = db->GetFileData();
        const QString drawing = own->GetFilename().toQString();
        if (db->getDBMOD() != 0) {
            const QString copy = MakeRecoveryFile(drawing, environment.Today(), environment.DrawingsPaths());
            bool written = false;
            try {
                written = SaveCopy(db, copy);
            } catch (...) {
                // The next drawing is still tried.
            }
            if (written)
                saved.push_back({drawing, copy});
            else
                FxRemoveOwnFile(copy);
        }
        own->Lock(false);
    }
    return saved;
}
