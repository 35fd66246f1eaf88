#include "FxCrashReportAttachments.h"

#include "CFxCrashEnvironment.h"
#include "CFxCrashManager.h"
#include "CFxDatabase.h"
#include "CFxFileData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTextCodec>
#include <QTextStream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens a report file for writing, for its owner only. A link planted under the file's name is
// not followed (the open fails instead), so no other file is ever written through it.
bool OpenPrivately(QFile& file) {
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::fchmod(fd, 0600) != 0 || !file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

// The files are text files of the platform the reports are read on: every line ends in CR LF.
const char* const kLineEnd = "\r\n";

// The version stamp a drawing file of that version starts with.
QString DwgVersionName(OdDb::DwgVersion version) {
    switch (version) {
    case OdDb::vAC09:
        return QStringLiteral("AC1009");
    case OdDb::vAC12:
        return QStringLiteral("AC1012");
    case OdDb::vAC14:
        return QStringLiteral("AC1014");
    case OdDb::vAC15:
        return QStringLiteral("AC1015");
    case OdDb::vAC18:
        return QStringLiteral("AC1018");
    case OdDb::vAC21:
        return QStringLiteral("AC1021");
    case OdDb::vAC24:
        return QStringLiteral("AC1024");
    default:
        return QStringLiteral("Unknown");
    }
}

void FreeMemory(CFxCrashEnvironment& environment, const std::vector<FxCrashDocument>& documents) {
    const bool rasterPreview = environment.RasterPreview();
    environment.SetRasterPreview(false);
    try {
        environment.DeleteTextureCache();
        for (const FxCrashDocument& document : documents)
            if (document.database)
                environment.FreeDrawingMemory(document.database);
    } catch (...) {
        // The process is failing already; what could not be freed stays.
    }
    environment.SetRasterPreview(rasterPreview);
    environment.ShrinkPools();
}

} // namespace

bool FxWriteDrawingInformation(CFxCrashEnvironment& environment, CFxDatabase* db, bool active,
                               const QString& fileName) {
    QFile file(fileName);
    if (!OpenPrivately(file))
        return false;
    const QFileInfo drawing(db->GetFileData()->GetFilename().toQString());
    QTextStream out(&file);
    out.setCodec(QTextCodec::codecForLocale());
    const double megabytes = static_cast<double>(drawing.size()) / 1048576.0;
    out << QStringLiteral("File Name : %1").arg(drawing.baseName()) << kLineEnd
        << QStringLiteral("File Path : %1").arg(drawing.absoluteFilePath()) << kLineEnd
        << QStringLiteral("File Extension : %1").arg(drawing.suffix()) << kLineEnd
        << QStringLiteral("File Version: %1").arg(DwgVersionName(db->originalFileVersion())) << kLineEnd
        << QStringLiteral("File SavedByVersion: %1").arg(DwgVersionName(db->lastSavedAsVersion())) << kLineEnd
        << QStringLiteral("File Size : %1 MB").arg(megabytes, 0, 'g', 6) << kLineEnd
        << QStringLiteral("Was Active : %1").arg(active ? QStringLiteral("True") : QStringLiteral("False"))
        << kLineEnd << QStringLiteral("History : ") << kLineEnd;
    std::vector<QString> texts;
    if (environment.HistoryTexts(db, texts))
        for (const QString& text : texts)
            out << text << kLineEnd;
    out.flush();
    return true;
}

bool FxWriteVariables(CFxCrashEnvironment& environment, const QString& fileName) {
    QFile file(fileName);
    if (!OpenPrivately(file))
        return false;
    QString text = QStringLiteral("System locale: ") + QLocale::system().name() + QLatin1String(kLineEnd);
    for (const char* name : {"LANGUAGE", "DEBUGMODE", "DEVOPTIONS"})
        text += QStringLiteral("%1 = %2").arg(QLatin1String(name)).arg(environment.HostVariable(name)) +
                QLatin1String(kLineEnd);
    file.write(QTextCodec::codecForLocale()->fromUnicode(text));
    return true;
}

int SaveCrashReportAttachments(std::int32_t) {
    CFxCrashEnvironment& environment = *CFxCrashEnvironment::Get();
    CFxCrashManager* manager = GetCrashManager();
    const bool lowMemory = environment.IsLowMemory();
    const std::vector<FxCrashDocument> documents = environment.Documents();
    if (lowMemory)
        FreeMemory(environment, documents);

    const QString logFolder = environment.LogFolder();
    environment.SaveHistory(QDir::toNativeSeparators(logFolder + QStringLiteral("history.txt")));

    for (const FxCrashDocument& document : documents) {
        if (!document.database)
            continue;
        const QString baseName =
            QFileInfo(document.database->GetFileData()->GetFilename().toQString()).baseName();
        const QString fileName = environment.TempFolder() + baseName + QStringLiteral(".txt");
        if (FxWriteDrawingInformation(environment, document.database, document.active, fileName) && manager)
            manager->AddAttachment(fileName, QStringLiteral("%1's command history").arg(baseName));
    }

    const QString variables = logFolder + QStringLiteral("variables.txt");
    if (FxWriteVariables(environment, variables) && manager)
        manager->AddAttachment(variables, QStringLiteral("Application's variables"));

    if (!lowMemory)
        environment.CrashRecoverySave();
    if (!environment.WaitForGLInfoFile(10000, false))
        environment.WaitForGLInfoFile(0, true);
    return 1;
}
