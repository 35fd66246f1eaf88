/*
 * Runs saves against the real disk while recording what they ask of their environment and failing
 * them at a chosen step. SetUp installs the recording environment, hooks a trace reactor to the
 * editor and makes a drawing. A test names a step in failAt and calls Save, and each override then
 * fails at its own step or passes the call to CFxSaveEnvironment. Afterwards the test reads the
 * folder back through markOf, contents and companions.
 */
#include "SavingFixture.h"

#include "CFxDbExtension.h"
#include "../common/FxDatabaseTestEnvironment.h"
#include "OdRxInit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <new>

namespace {
// Runs during static initialization, so the environment is registered before the tests start;
// googletest owns and deletes it.
[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new FxDatabaseTestEnvironment);
} // namespace

int FxRecordingSaveEnvironment::MessageBox(const CFxString& text, const CFxString& caption, int flags) {
    messages.push_back({text.toQString(), caption.toQString(), flags});
    return 1;
}

void FxRecordingSaveEnvironment::WriteDrawing(OdDbDatabase* db, OdStreamBuf* stream, OdDb::SaveType type,
                                              OdDb::DwgVersion version, bool thumbnail, int precision) {
    CFxDbExtension* extension = GetFxDbExtension();
    // Recorded before any failure is raised, so a failed write counts in writes too. With no
    // extension set, the name is empty and the flag false.
    writes.push_back({type, thumbnail, version,
                      extension ? QString::fromStdString(extension->WritingFileName().toUtf8()) : QString(),
                      extension && extension->WritingFileFlag()});
    if (onWrite)
        onWrite();
    if (failAt == "write")
        throw OdError(eFileWriteError);
    if (failAt == "memory")
        throw std::bad_alloc();
    if (failAt == "disk full") {
        const char some[] = "AC1024 the first blocks";
        stream->putBytes(some, sizeof some);
        // Set after putBytes, which may change errno itself. The error code equals that of a short
        // write, so only errno tells a full disk apart.
        errno = ENOSPC;
        throw OdError(eFileWriteError);
    }
    if (failAt == "short write") {
        const char half[] = "AC1024 half a drawing";
        stream->putBytes(half, sizeof half);
        throw OdError(eFileWriteError);
    }
    CFxSaveEnvironment::WriteDrawing(db, stream, type, version, thumbnail, precision);
}

bool FxRecordingSaveEnvironment::IsFile(const QString& path) {
    // Only the first check of a .tmp path deletes the file; the flag lets later checks see the
    // disk as it is.
    if (failAt == "companion lost" && path.endsWith(QStringLiteral(".tmp")) && !companionLost) {
        companionLost = true;
        QFile::remove(path);
    }
    return CFxSaveEnvironment::IsFile(path);
}

bool FxRecordingSaveEnvironment::Duplicate(const QString& from, const QString& to) {
    // A chosen failure returns before the disk is touched.
    return failAt != "duplicate" && CFxSaveEnvironment::Duplicate(from, to);
}

bool FxRecordingSaveEnvironment::Replace(const QString& from, const QString& to) {
    return failAt != "replace" && CFxSaveEnvironment::Replace(from, to);
}

void SavingTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    CFxSaveEnvironment::Install(&env);
    reactor = OdRxObjectImpl<FxSaveTraceReactor>::createObject();
    odedEditor()->addReactor(reactor.get());
    db = newDatabase();
}

void SavingTest::TearDown() {
    odedEditor()->removeReactor(reactor.get());
    // The installed pointer must not outlive this test's env.
    CFxSaveEnvironment::Install(nullptr);
}

CFxDatabaseImplPtr SavingTest::newDatabase() {
    OdDbDatabasePtr made = services.createDatabase();
    // The cast is unchecked: services has to create CFxDatabaseImpl objects.
    return CFxDatabaseImplPtr(static_cast<CFxDatabaseImpl*>(made.get()));
}

QString SavingTest::path(const QString& name) const {
    return dir.filePath(name);
}

std::string SavingTest::contents(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return "(absent)";
    return file.readAll().toStdString();
}

void SavingTest::writeText(const QString& fileName, const std::string& text) {
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

QStringList SavingTest::companions(const QString& folder) const {
    // Six characters must stand between the last two dots: plan.dwg.AAAAAA.tmp is listed,
    // plan.dwg.tmp is not.
    return QDir(folder.isEmpty() ? dir.path() : folder)
        .entryList({"*.??????.tmp"}, QDir::Files | QDir::System | QDir::Hidden);
}

std::string SavingTest::markOf(const QString& fileName) {
    try {
        // The mark comes from opening the whole drawing, so a match also shows that the file is
        // readable.
        OdDbDatabasePtr read = services.readFile(CFxString(fileName).toOdString());
        return read->getUSERS1().toUtf8();
    } catch (const OdError&) {
        return "(unreadable)";
    }
}

void SavingTest::setMark(CFxDatabaseImpl* db, const char* mark) {
    static_cast<OdDbDatabase*>(db)->setUSERS1(OdString(mark));
}

void SavingTest::name(CFxDatabaseImpl* db, const QString& fileName, int type) {
    CFxFileData* record = db->GetFileData();
    record->SetFilename(CFxString(fileName));
    record->SetType(type);
}
