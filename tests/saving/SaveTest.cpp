#include "CFxDatabaseSaver.h"
#include "CFxDbExtensionImpl.h"
#include "OdRxInit.h"
#include "SavingFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <unistd.h>

namespace {

const std::vector<std::string> kSaved = {"begin ", "complete "};

struct DiskOutcome {
    const char* failAt;
    bool result;
    const char* plan;   // mark of the drawing under plan.dwg
    const char* backup; // mark of the drawing under plan.bak
};

void PrintTo(const DiskOutcome& outcome, std::ostream* os) {
    *os << (*outcome.failAt ? outcome.failAt : "no failure");
}

class SaveOutcomeTest : public SavingTest, public ::testing::WithParamInterface<DiskOutcome> {};

} // namespace

// Whatever step fails, plan.dwg holds a whole drawing, the old or the new one, and no companion
// is left behind.
TEST_P(SaveOutcomeTest, DiskAfterSave) {
    const DiskOutcome outcome = GetParam();
    const QString plan = path("plan.dwg");
    name(db.get(), plan);
    setMark(db.get(), "old");
    ASSERT_TRUE(db->Save(nullptr, true));
    writeText(path("plan.bak"), "older backup");
    setMark(db.get(), "new");
    reactor->trace.clear();
    env.failAt = outcome.failAt;

    EXPECT_EQ(db->Save(nullptr, false), outcome.result);

    EXPECT_EQ(markOf(plan), outcome.plan);
    if (std::string(outcome.backup) == "older backup")
        EXPECT_EQ(contents(path("plan.bak")), "older backup");
    else
        EXPECT_EQ(markOf(path("plan.bak")), outcome.backup);
    EXPECT_EQ(companions(), QStringList());
    const std::string end = outcome.result ? "complete " + plan.toStdString() : "abort";
    EXPECT_EQ(reactor->trace, (std::vector<std::string>{"begin " + plan.toStdString(), end}));
    EXPECT_TRUE(db->GetFileData()->IsLocked()) << "the own file is held again after the save";
    EXPECT_EQ(db->GetSaveFailure().isEmpty(), outcome.result) << "a failed save says why";
}

INSTANTIATE_TEST_SUITE_P(EveryStep, SaveOutcomeTest,
                         ::testing::Values(DiskOutcome{"", true, "new", "old"},
                                           DiskOutcome{"write", false, "old", "older backup"},
                                           DiskOutcome{"memory", false, "old", "older backup"},
                                           DiskOutcome{"short write", false, "old", "older backup"},
                                           DiskOutcome{"duplicate", true, "new", "older backup"},
                                           DiskOutcome{"companion lost", false, "old", "old"},
                                           DiskOutcome{"replace", false, "old", "older backup"}),
                         [](const ::testing::TestParamInfo<DiskOutcome>& info) {
                             std::string name = *info.param.failAt ? info.param.failAt : "success";
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// A drawing saved through a symbolic link (or a chain of two) updates the file the link points
// at; the links stay links and the backup lies beside the real file.
TEST_F(SavingTest, SavingThroughALinkUpdatesTheLinkedFile) {
    QDir(dir.path()).mkdir("real");
    const QString real = path("real/plan.dwg");
    name(db.get(), real);
    setMark(db.get(), "old");
    ASSERT_TRUE(db->Save(nullptr, true));
    ASSERT_TRUE(QFile::link(real, path("link.dwg")));
    ASSERT_TRUE(QFile::link(path("link.dwg"), path("chain.dwg")));
    for (const char* linkName : {"link.dwg", "chain.dwg"}) {
        SCOPED_TRACE(linkName);
        const QString link = path(linkName);
        name(db.get(), link);
        setMark(db.get(), linkName);
        ASSERT_TRUE(db->Save(nullptr, false));
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(markOf(real), linkName);
    }
    EXPECT_EQ(markOf(path("real/plan.bak")), "link.dwg");
    for (const QString& folder : {dir.path(), path("real")})
        EXPECT_EQ(companions(folder), QStringList());

    // A link to a file that does not exist yet makes that file.
    ASSERT_TRUE(QFile::link(path("real/new.dwg"), path("dangling.dwg")));
    name(db.get(), path("dangling.dwg"));
    ASSERT_TRUE(db->Save(nullptr, false));
    EXPECT_TRUE(QFileInfo(path("dangling.dwg")).isSymLink());
    EXPECT_EQ(markOf(path("real/new.dwg")), "chain.dwg");
}

// The saved drawing keeps the permissions (and, where the user may give it, the group) of the
// file it replaces, and its companion is never more readable than that while it is written.
TEST_F(SavingTest, ASaveKeepsTheFilesPermissionsAndGroup) {
    const QString plan = path("plan.dwg");
    name(db.get(), plan);
    ASSERT_TRUE(db->Save(nullptr, true));
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions modes[] = {owner, owner | QFileDevice::ReadGroup,
                                              owner | QFileDevice::ReadGroup | QFileDevice::ReadOther};
    for (QFileDevice::Permissions mode : modes) {
        SCOPED_TRACE(int(mode));
        ASSERT_TRUE(QFile::setPermissions(plan, mode | QFileDevice::ReadUser | QFileDevice::WriteUser));
        QFileDevice::Permissions companionMode;
        env.onWrite = [&] {
            ASSERT_EQ(companions().size(), 1);
            companionMode = QFileInfo(path(companions().front())).permissions();
        };
        ASSERT_TRUE(db->Save(nullptr, false));
        EXPECT_EQ(QFileInfo(plan).permissions() & ~QFileDevice::Permissions(0x0F00), mode);
        EXPECT_EQ(companionMode & ~QFileDevice::Permissions(0x0F00), mode);
    }
    if (::geteuid() == 0) { // only the superuser may give a file any group
        ASSERT_EQ(::chown(QFile::encodeName(plan).constData(), static_cast<uid_t>(-1), 4321), 0);
        ASSERT_TRUE(db->Save(nullptr, false));
        EXPECT_EQ(QFileInfo(plan).groupId(), 4321u);
    }
}

TEST_F(SavingTest, NoBackupLeavesAnExistingBackupAlone) {
    name(db.get(), path("plan.dwg"));
    setMark(db.get(), "old");
    ASSERT_TRUE(db->Save(nullptr, true));
    writeText(path("plan.bak"), "kept");
    setMark(db.get(), "new");
    ASSERT_TRUE(db->Save(nullptr, true));
    EXPECT_EQ(markOf(path("plan.dwg")), "new");
    EXPECT_EQ(contents(path("plan.bak")), "kept");
}

// A file under the name a companion had in earlier versions, or under a name of the companions'
// form, is the user's: saves that succeed and saves that fail write beside it and leave it as it
// was.
TEST_F(SavingTest, FilesNamedLikeACompanionAreLeftAlone) {
    name(db.get(), path("plan.dwg"));
    const QStringList users = {"plan.dwg.tmp", "plan.dwg.AAAAAA.tmp", "copy.dwg.tmp", "plan.bak.tmp"};
    for (const QString& user : users)
        writeText(path(user), user.toStdString());
    env.failAt = "write";
    EXPECT_FALSE(db->Save(nullptr, true));
    EXPECT_FALSE(QFileInfo::exists(path("plan.dwg")));
    env.failAt.clear();
    EXPECT_TRUE(db->Save(nullptr, true));
    EXPECT_TRUE(db->Save(nullptr, false)) << "with a backup";
    CFxDatabaseSaver copier(*db, env);
    CFxFileData copy(*db->GetFileData());
    copy.SetFilename(CFxString(path("copy.dwg")));
    EXPECT_TRUE(copier.WriteCopy(copy)) << copier.Failure().toStdString();
    for (const QString& user : users)
        EXPECT_EQ(contents(path(user)), user.toStdString());
    EXPECT_EQ(companions(), QStringList{"plan.dwg.AAAAAA.tmp"});
    EXPECT_TRUE(QFileInfo::exists(path("plan.bak")));
}

TEST_F(SavingTest, NamesDerivedFromTheTarget) {
    writeText(path("a.b.dwg"), "x");
    QDir(dir.path()).mkdir("sub");
    const QString canonical = QFileInfo(dir.path()).canonicalFilePath();
    EXPECT_EQ(CFxDatabaseSaver::BackupName(path("a.b.dwg")),
              QDir::toNativeSeparators(canonical + "/a.b.bak"));
    EXPECT_EQ(CFxDatabaseSaver::BackupName(path("sub/../new.dwg")),
              QDir::toNativeSeparators(QFileInfo(path("sub/../new.dwg")).absolutePath() + "/new.bak"))
        << "a target that does not exist yet takes its absolute folder";
}

TEST_F(SavingTest, FirstSaveMakesNoBackup) {
    name(db.get(), path("new.dwg"));
    ASSERT_TRUE(db->Save(nullptr, false));
    EXPECT_TRUE(QFileInfo::exists(path("new.dwg")));
    EXPECT_FALSE(QFileInfo::exists(path("new.bak")));
}

TEST_F(SavingTest, ReadOnlyDrawingIsNotSavedOverItsOwnFile) {
    const QString plan = path("plan.dwg");
    writeText(plan, "original");
    name(db.get(), plan);
    db->GetFileData()->SetReadOnly(true);
    const QString spellings[] = {plan, plan.toUpper(), dir.path() + "/./sub/../PLAN.dwg"};
    for (const QString& spelling : spellings) {
        CFxFileData target(*db->GetFileData());
        target.SetFilename(CFxString(spelling));
        EXPECT_FALSE(db->Save(&target, false)) << spelling.toStdString();
    }
    EXPECT_FALSE(db->Save(nullptr, false));
    EXPECT_EQ(contents(plan), "original");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"plan.dwg"});
    EXPECT_TRUE(reactor->trace.empty());
    EXPECT_TRUE(db->GetFileData()->IsReadOnly());
}

TEST_F(SavingTest, ReadOnlyDrawingSavedUnderAnotherName) {
    name(db.get(), path("plan.dwg"));
    db->GetFileData()->SetReadOnly(true);
    CFxFileData target;
    target.SetFilename(CFxString(path("copy.dwg")));
    ASSERT_TRUE(db->Save(&target, true));
    EXPECT_EQ(db->GetFileData()->GetFilename().toQString(), path("copy.dwg"));
    EXPECT_FALSE(db->GetFileData()->IsReadOnly());
    EXPECT_TRUE(db->GetFileData()->IsLocked());
    EXPECT_TRUE(db->IsTitled());

    // A new file that cannot be opened for writing makes the drawing read-only again, unheld.
    env.writable = false;
    CFxFileData locked;
    locked.SetFilename(CFxString(path("locked.dwg")));
    ASSERT_TRUE(db->Save(&locked, true));
    EXPECT_TRUE(db->GetFileData()->IsReadOnly());
    EXPECT_FALSE(db->GetFileData()->IsLocked());
    env.writable = true;

    // A failed save under another name keeps the read-only mark, so the own file stays closed to
    // writing.
    env.failAt = "write";
    CFxFileData other;
    other.SetFilename(CFxString(path("other.dwg")));
    EXPECT_FALSE(db->Save(&other, true));
    EXPECT_TRUE(db->GetFileData()->IsReadOnly());
    EXPECT_EQ(db->GetFileData()->GetFilename().toQString(), path("locked.dwg"));
}

// A target file the user may not write, in a folder they may write, is refused by its own name
// before a companion is made beside it; the file and the drawing's own hold stay as they were.
TEST_F(SavingTest, AReadOnlyTargetFileIsRefusedByName) {
    const QString plan = path("plan.dwg");
    writeText(plan, "theirs");
    ASSERT_TRUE(QFile::setPermissions(plan, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    name(db.get(), path("mine.dwg"));
    env.writable = false; // as for a user without the right to write it, also when run as root
    CFxFileData target;
    target.SetFilename(CFxString(plan));
    for (const CFxFileData* asked :
         {static_cast<const CFxFileData*>(&target), static_cast<const CFxFileData*>(nullptr)}) {
        if (!asked)
            name(db.get(), plan); // a plain save over the drawing's own read-only file
        EXPECT_FALSE(db->Save(asked, false));
        EXPECT_EQ(db->GetSaveFailure().toQString(), plan + " is read-only.");
    }
    EXPECT_EQ(contents(plan), "theirs");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"plan.dwg"});
    EXPECT_TRUE(reactor->trace.empty());
}

TEST_F(SavingTest, ForeignHoldRefusesWithMessageAndKeepsOwnHold) {
    const QString plan = path("plan.dwg");
    writeText(plan, "theirs");
    name(db.get(), path("mine.dwg"));
    db->LockFile(true);
    // A hold of a process on another host.
    writeText(plan + ".lock", "4242\nTARVEKQT\nelsewhere.example\n");
    CFxFileData target;
    target.SetFilename(CFxString(plan));
    EXPECT_FALSE(db->Save(&target, false));
    ASSERT_EQ(env.messages.size(), 1u);
    EXPECT_EQ(env.messages[0].text, plan +
                                        " exists and is open\nfor editing in another session or by another "
                                        "user\nand cannot be replaced.");
    EXPECT_EQ(env.messages[0].caption, "Tarvek");
    EXPECT_EQ(env.messages[0].flags, 0x40);
    EXPECT_EQ(contents(plan), "theirs");
    EXPECT_TRUE(reactor->trace.empty());
    EXPECT_TRUE(db->GetFileData()->IsLocked());
}

TEST_F(SavingTest, FailedWriteLeavesNameAndTitleAndTakesTheHoldAgain) {
    name(db.get(), path("plan.dwg"));
    db->SetTitled(false);
    CFxFileData target;
    target.SetFilename(CFxString(path("other.dwg")));
    env.failAt = "write";
    EXPECT_FALSE(db->Save(&target, false));
    EXPECT_FALSE(db->IsTitled());
    EXPECT_EQ(db->GetFileData()->GetFilename().toQString(), path("plan.dwg"));
    EXPECT_TRUE(db->GetFileData()->IsLocked()) << "taken even though it was not held at the start";
    EXPECT_FALSE(target.IsLocked());
}

TEST_F(SavingTest, WriterByFileType) {
    struct Case {
        int type;
        bool rasterPreview;
        int saveType; // -1: no SDK write
        bool thumbnail;
        bool result;
    };
    const Case cases[] = {
        {CFxFileData::kDwg, true, OdDb::kDwg, true, true},
        {CFxFileData::kDwg, false, OdDb::kDwg, false, true},
        {CFxFileData::kDwt, true, OdDb::kDwg, true, true},
        {CFxFileData::kDwt, false, OdDb::kDwg, false, true},
        {CFxFileData::kDxf, true, OdDb::kDxf, false, true},
        {CFxFileData::kBinaryDxf, true, OdDb::kDxb, false, true},
        // No ZVK, DWF or SHP writer library is available here; other values are no file type.
        {CFxFileData::kZvk, true, -1, false, false},
        {CFxFileData::kDwf, true, -1, false, false},
        {CFxFileData::kShp, true, -1, false, false},
        {7, true, -1, false, false},
        {-1, true, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const QString file = path(QStringLiteral("drawing%1.out").arg(c.type + 1));
        writeText(file, "previous");
        name(db.get(), file, c.type);
        env.rasterPreview = c.rasterPreview;
        env.writes.clear();
        EXPECT_EQ(db->Save(nullptr, true), c.result);
        if (c.saveType < 0) {
            EXPECT_TRUE(env.writes.empty());
            EXPECT_EQ(contents(file), "previous");
            continue;
        }
        ASSERT_EQ(env.writes.size(), 1u);
        EXPECT_EQ(env.writes[0].saveType, c.saveType);
        EXPECT_EQ(env.writes[0].thumbnail, c.thumbnail);
        EXPECT_EQ(env.writes[0].version, OdDb::kDHL_CURRENT);
    }
}

TEST_F(SavingTest, ExtensionReportsTheTargetNameDuringTheWrite) {
    CFxDbExtensionImpl extension;
    extension.WritingFileName() = OdString("before");
    SetFxDbExtension(&extension);
    name(db.get(), path("plan.dwg"));
    EXPECT_TRUE(db->Save(nullptr, true));
    env.failAt = "write";
    EXPECT_FALSE(db->Save(nullptr, true));
    SetFxDbExtension(nullptr);
    ASSERT_EQ(env.writes.size(), 2u);
    for (const auto& write : env.writes) {
        EXPECT_EQ(write.writingName, path("plan.dwg"));
        EXPECT_TRUE(write.writingFlag);
    }
    EXPECT_EQ(extension.WritingFileName(), OdString("before"));
    EXPECT_FALSE(extension.WritingFileFlag());
}

// A save that fails at its last step leaves nothing beside the target either: the drawing is
// still open with its changes, and the failure names the file asked for.
TEST_F(SavingTest, FailedMoveToANewNameLeavesNothingBehind) {
    name(db.get(), path("fresh.dwg"));
    setMark(db.get(), "only copy");
    env.failAt = "replace";
    EXPECT_FALSE(db->Save(nullptr, false));
    EXPECT_FALSE(QFileInfo::exists(path("fresh.dwg")));
    EXPECT_FALSE(QFileInfo::exists(path("fresh.dwg.tmp")));
    EXPECT_TRUE(db->GetSaveFailure().toQString().startsWith("Cannot replace " + path("fresh.dwg")))
        << db->GetSaveFailure().toQString().toStdString();
}

TEST_F(SavingTest, EditorOfAnotherClassStopsTheSaveBeforeWritingAndKeepsTheOwnHold) {
    struct OtherEditor : OdEditor {
        void addReactor(OdRxEventReactor*) override {}
        void removeReactor(OdRxEventReactor*) override {}
    };
    name(db.get(), path("plan.dwg"));
    ASSERT_TRUE(db->GetFileData()->Lock(true));
    OdRxObjectPtr real = odrxSysRegistry()->getAt(OdString("OdEditor"));
    OdStaticRxObject<OtherEditor> other;
    odrxSysRegistry()->putAt(OdString("OdEditor"), &other);
    OdResult result = eOk;
    try {
        db->Save(nullptr, false);
    } catch (const OdError& error) {
        result = error.code();
    }
    odrxSysRegistry()->putAt(OdString("OdEditor"), real.get());
    EXPECT_EQ(result, eNotThatKindOfClass);
    EXPECT_TRUE(env.writes.empty());
    EXPECT_FALSE(QFileInfo::exists(path("plan.dwg")));
    EXPECT_TRUE(db->GetFileData()->IsLocked());
}

// A DXF of only BLOCKS and ENTITIES reads as version R12, which the writer does not write: the
// save writes the oldest DXF version it does, and the drawing then carries that version.
TEST_F(SavingTest, MinimalDxfSavesInTheOldestWrittenVersion) {
    const QString plan = path("minimal.dxf");
    writeText(plan, "0\nSECTION\n2\nBLOCKS\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n"
                    "10\n0\n20\n0\n30\n0\n11\n5\n21\n5\n31\n0\n0\nENDSEC\n0\nEOF\n");
    OdDbDatabasePtr read = services.readFile(CFxString(plan).toOdString());
    auto* minimal = dynamic_cast<CFxDatabaseImpl*>(read.get());
    ASSERT_NE(minimal, nullptr);
    name(minimal, plan, CFxFileData::kDxf);
    minimal->GetFileData()->SetDwgVersion(read->originalFileVersion());
    setMark(minimal, "edited");

    ASSERT_TRUE(minimal->Save(nullptr, false)) << minimal->GetSaveFailure().toQString().toStdString();
    EXPECT_EQ(env.writes.back().version, OdDb::vAC12);
    EXPECT_EQ(minimal->GetFileData()->GetDwgVersion(), OdDb::vAC12);
    EXPECT_EQ(markOf(plan), "edited");
}

// A failed save names the file asked for, in a whole sentence with the reason, never the companion
// it is written under, and leaves nothing beside it: a folder that is not there, a full disk (a
// writer that fails as one does), a name that is a folder.
TEST_F(SavingTest, AFailedSaveNamesTheAskedForFileAndTheReason) {
    QDir(dir.path()).mkdir("folder.dwg");
    const struct {
        const char* name;
        const char* failAt;
        QString target;
        QString words;
    } rows[] = {
        {"missing folder", "", path("missing/plan.dwg"),
         QStringLiteral("Cannot write %1: its folder %2 does not exist.")
             .arg(path("missing/plan.dwg"), path("missing"))},
        {"full disk", "disk full", path("plan.dwg"),
         QStringLiteral("Cannot write %1: the disk is full.").arg(path("plan.dwg"))},
        {"short write", "short write", path("plan.dwg"), QString()},
        {"a folder", "", path("folder.dwg"),
         QStringLiteral("%1 is not a regular file.").arg(path("folder.dwg"))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        name(db.get(), row.target);
        env.failAt = row.failAt;
        EXPECT_FALSE(db->Save(nullptr, false));
        const QString failure = db->GetSaveFailure().toQString();
        if (!row.words.isEmpty()) {
            EXPECT_EQ(failure, row.words);
        }
        EXPECT_TRUE(failure.contains(row.target) && failure.endsWith('.')) << failure.toStdString();
        EXPECT_FALSE(failure.contains(".tmp")) << failure.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList({"*.tmp"}, QDir::Files | QDir::System), QStringList());
        EXPECT_TRUE(QFileInfo(path("folder.dwg")).isDir());
    }
}
