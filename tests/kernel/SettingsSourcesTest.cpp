// The record of the files and folders settings are read from, and the one wording of why a file or
// folder cannot be read: each kind of thing found in a file's or a folder's place gets its own
// reason, at once, also a FIFO nobody writes to, and a mode that denies reading is met as an
// ordinary user also when the tests run as root.
#include "../common/FxHostileFiles.h"
#include "../common/FxUnprivileged.h"

#include "FxSettingsSources.h"
#include "FxSettingsSourcesQt.h"

#include <QDir>

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(SettingsSources, EachThingInAFilesOrAFoldersPlaceHasItsReason) {
    FxHostileFiles files(100);
    WriteFile(files.Temporary("file"), "x");
    QFile::link(files.Temporary("loop"), files.Temporary("loop"));
    QDir().mkdir(files.Temporary("denied folder"));
    WriteFile(files.Temporary("denied file"), "x");
    const FxSettingsSourceKind file = FxSettingsSourceKind::kFile;
    const FxSettingsSourceKind folder = FxSettingsSourceKind::kFolder;
    const struct {
        const char* name;
        QString path;
        FxSettingsSourceKind kind;
        QString reason;
    } rows[] = {
        {"a file", files.Temporary("file"), file, QString()},
        {"a folder", files.Folder(), folder, QString()},
        {"a missing file", files.Temporary("none"), file, "the file does not exist"},
        {"a missing folder", files.Temporary("none"), folder, "the folder does not exist"},
        {"below a file", files.Temporary("file/x"), file, "a part of its path is not a folder"},
        {"a folder for a file", files.Folder(), file, "it is a folder, not a file"},
        {"a file for a folder", files.Temporary("file"), folder, "it is a file, not a folder"},
        {"a file for a folder named with a separator", files.Temporary("file/"), folder,
         "it is a file, not a folder"},
        {"a FIFO for a file", files.Fifo(), file, "it is a FIFO, not a regular file"},
        {"a FIFO for a folder", files.Fifo(), folder, "it is a FIFO, not a folder"},
        {"a device", "/dev/zero", file, "it is not a regular file"},
        {"a link loop", files.Temporary("loop"), file, "Too many levels of symbolic links"},
        {"a link loop for a folder", files.Temporary("loop"), folder, "Too many levels of symbolic links"},
    };
    for (const auto& row : rows)
        files.WithinBound(row.name,
                          [&] { EXPECT_EQ(FxWhyUnreadable(row.path, row.kind), row.reason) << row.name; });

    // Mode 000 denies the ordinary user, whom the tests become when they run as root.
    ASSERT_TRUE(FxHandToUnprivileged(files.Temporary(QString())));
    for (const char* name : {"denied folder", "denied file"})
        QFile::setPermissions(files.Temporary(name), {});
    bool failed = false;
    const std::string reasons = FxRunUnprivileged(
        [&] {
            return FxWhyUnreadable(QFile::encodeName(files.Temporary("denied folder")).toStdString(),
                                   folder) +
                   "|" +
                   FxWhyUnreadable(QFile::encodeName(files.Temporary("denied file")).toStdString(), file);
        },
        &failed);
    ASSERT_FALSE(failed);
    EXPECT_EQ(reasons, "Permission denied|Permission denied");
}

// Each path is noted once, in the order first read, with its kind and what it holds.
TEST(SettingsSources, APathIsNotedOnceInTheOrderFirstRead) {
    const std::size_t before = FxNotedSettingsSources().size();
    FxNoteSettingsSource(std::string("/a/profile.xml"), FxSettingsSourceKind::kFile, "settings");
    FxNoteSettingsSource(std::string("/a/Alias"), FxSettingsSourceKind::kFolder, "aliases");
    FxNoteSettingsSource(std::string("/a/profile.xml"), FxSettingsSourceKind::kFile, "settings");
    FxNoteSettingsSource(std::string(), FxSettingsSourceKind::kFile, "settings");
    const std::vector<FxSettingsSource> noted = FxNotedSettingsSources();
    ASSERT_EQ(noted.size(), before + 2);
    EXPECT_EQ(noted[before].path, "/a/profile.xml");
    EXPECT_EQ(noted[before].role, "settings");
    EXPECT_EQ(noted[before + 1].path, "/a/Alias");
    EXPECT_EQ(noted[before + 1].kind, FxSettingsSourceKind::kFolder);
}
