/*
 * Collects what a crash report should carry, as the last work of a failing process. The callback
 * takes one list of the open documents, frees memory if it is short, then saves the history and
 * writes one text per drawing and one for the variables. Files that were written are attached when
 * a crash manager exists; one that fails costs only its own attachment. The recovery save and the
 * wait for the graphics information come last.
 */
#include "FxCrashReportAttachments.h"

#include "CFxCrashEnvironment.h"
#include "CFxCrashManager.h"
#include "CFxDatabase.h"
#include "CFxFileData.h"
#include "FxWholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTextCodec>
#include <QTextStream>

namespace {

// Writes a report file whole, for its owner only, through the writer of whole files. A link
// planted under the file's name is refused, never followed, so no other file is ever written
// through it; a FIFO or a device there is left alone instead of blocking the program's end.
bool WritePrivately(const QString& fileName, const QByteArray& bytes) {
    FxWholeFile file(QFile::encodeName(fileName).toStdString(), 0600, false);
    // The chain stops at the first failure, so a file that was not completely written is never
    // committed.
    return file.Open() && file.Write(bytes.constData(), static_cast<std::size_t>(bytes.size())) &&
           file.Commit();
}

// The files are text files of the platform the reports are read on: every line ends in CR LF.
const char* const kLineEnd = "\r\n";

// The version stamp a drawing file of that version starts with.
QString DwgVersionName(OdDb::DwgVersion version) {
    // Versions outside this list give "Unknown", which affects only the text of the report.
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

// The raster preview is off while memory is freed, and its earlier setting returns even when
// freeing throws. An exception ends the loop, so the remaining drawings keep their memory, but the
// pools are still shrunk.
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
    // The database must not be null and must have file data; the callback skips documents without
    // a database.
    const QFileInfo drawing(db->GetFileData()->GetFilename().toQString());
    QByteArray bytes;
    QTextStream out(&bytes, QIODevice::WriteOnly);
    out.setCodec(QTextCodec::codecForLocale());
    // A file of 1572864 bytes is shown as "1.5 MB", and a drawing with no file on disk as "0 MB".
    const double megabytes = static_cast<double>(drawing.size()) / 1048576.0;
    // The base name ends at the first dot and the suffix starts after the last: "plan.v2.dwg"
    // gives "plan" and "dwg".
    out << QStringLiteral("File Name : %1").arg(drawing.baseName()) << kLineEnd
        << QStringLiteral("File Path : %1").arg(drawing.absoluteFilePath()) << kLineEnd
        << QStringLiteral("File Extension : %1").arg(drawing.suffix()) << kLineEnd
        << QStringLiteral("File Version: %1").arg(DwgVersionName(db->originalFileVersion())) << kLineEnd
        << QStringLiteral("File SavedByVersion: %1").arg(DwgVersionName(db->lastSavedAsVersion())) << kLineEnd
        << QStringLiteral("File Size : %1 MB").arg(megabytes, 0, 'g', 6) << kLineEnd
        << QStringLiteral("Was Active : %1").arg(active ? QStringLiteral("True") : QStringLiteral("False"))
        << kLineEnd << QStringLiteral("History : ") << kLineEnd;
    std::vector<QString> texts;
    // Without history texts the heading above still stands, with nothing below it.
    if (environment.HistoryTexts(db, texts))
        for (const QString& text : texts)
            out << text << kLineEnd;
    // The stream buffers its output, so the byte array is complete only after this flush.
    out.flush();
    return WritePrivately(fileName, bytes);
}

bool FxWriteVariables(CFxCrashEnvironment& environment, const QString& fileName) {
    QString text = QStringLiteral("System locale: ") + QLocale::system().name() + QLatin1String(kLineEnd);
    for (const char* name : {"LANGUAGE", "DEBUGMODE", "DEVOPTIONS"})
        text += QStringLiteral("%1 = %2").arg(QLatin1String(name)).arg(environment.HostVariable(name)) +
                QLatin1String(kLineEnd);
    return WritePrivately(fileName, QTextCodec::codecForLocale()->fromUnicode(text));
}

int SaveCrashReportAttachments(std::int32_t) {
    CFxCrashEnvironment& environment = *CFxCrashEnvironment::Get();
    CFxCrashManager* manager = GetCrashManager();
    // Read once, before anything is freed, so that the recovery save below is still skipped when
    // freeing has made room again.
    const bool lowMemory = environment.IsLowMemory();
    const std::vector<FxCrashDocument> documents = environment.Documents();
    if (lowMemory)
        FreeMemory(environment, documents);

    const QString logFolder = environment.LogFolder();
    // The name is appended directly, so the folder has to end in a separator; the same holds for
    // the temporary folder below.
    environment.SaveHistory(QDir::toNativeSeparators(logFolder + QStringLiteral("history.txt")));

    for (const FxCrashDocument& document : documents) {
        if (!document.database)
            continue;
        const QString baseName =
            QFileInfo(document.database->GetFileData()->GetFilename().toQString()).baseName();
        const QString fileName = environment.TempFolder() + baseName + QStringLiteral(".txt");
        // The write stands first in the condition, so the text file is made even when there is no
        // manager to attach it to.
        if (FxWriteDrawingInformation(environment, document.database, document.active, fileName) && manager)
            manager->AddAttachment(fileName, QStringLiteral("%1's command history").arg(baseName));
    }

    const QString variables = logFolder + QStringLiteral("variables.txt");
    if (FxWriteVariables(environment, variables) && manager)
        manager->AddAttachment(variables, QStringLiteral("Application's variables"));

    if (!lowMemory)
        environment.CrashRecoverySave();
    // The second call, with no waiting time and the flag set, is made only when the first one
    // reports failure.
    if (!environment.WaitForGLInfoFile(10000, false))
        environment.WaitForGLInfoFile(0, true);
    return 1;
}
