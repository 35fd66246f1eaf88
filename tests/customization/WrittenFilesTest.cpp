// What lets the program leave its customization files alone at exit: the model's revision, which
// only a real change moves, and the record of the text last written to each file, which a file
// changed by anyone else (even to the same size) no longer matches.
#include "CFxUIItemDefinitionImpl.h"
#include "CFxUIMenuItemImpl.h"
#include "FxModelRevision.h"
#include "FxWrittenFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

bool Write(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

TEST(ModelRevision, MovesOnlyWhenAValueChangesAndNotInsideAQuietScope) {
    CFxUIItemDefinitionImpl definition(CFxString(u"ID_A"), nullptr);
    definition.SetName(CFxString(u"A"));
    definition.SetCommand(CFxString(u"_LINE"));
    quint64 revision = FxModelRevision();
    definition.SetName(CFxString(u"A"));
    definition.SetCommand(CFxString(u"_LINE  "));
    EXPECT_EQ(FxModelRevision(), revision) << "the same name, and a command that trims to the same";
    definition.SetCommand(CFxString(u"_CIRCLE"));
    EXPECT_GT(FxModelRevision(), revision);

    CFxUIMenuItemImpl menu(0, CFxString(), CFxString(), CFxString(u"M"));
    revision = FxModelRevision();
    menu.GetSubItems()->Add(new CFxUIMenuItemImpl(0, CFxString(), CFxString(), CFxString()));
    EXPECT_GT(FxModelRevision(), revision) << "an entry added";
    revision = FxModelRevision();
    {
        const FxQuietModelScope quiet;
        menu.SetName(CFxString(u"Quiet"));
    }
    EXPECT_EQ(FxModelRevision(), revision);
}

TEST(WrittenFiles, AFileHoldsWhatWasLastWrittenUntilAnyoneChangesIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath("menu.xml");
    const QString record = dir.filePath("UI/written_files.txt");
    ASSERT_TRUE(Write(path, "<ui>one</ui>"));
    {
        FxWrittenFiles files(record);
        files.NoteRead(path);
        EXPECT_FALSE(files.HoldsLastWritten(path)) << "read, never written";
        files.NoteWritten(path, "<ui>one</ui>");
        EXPECT_TRUE(files.HoldsLastWritten(path));
        ASSERT_TRUE(files.Store());
        EXPECT_EQ(QFile::permissions(record) & 0x0077, QFile::Permissions()) << "private to the user";
    }
    // The next session reads the file and finds the text of the record in it.
    FxWrittenFiles next(record);
    EXPECT_FALSE(next.HoldsLastWritten(path)) << "not read in this session";
    next.NoteRead(path);
    EXPECT_TRUE(next.HoldsLastWritten(path));
    // Changed by someone else after it was read: the size and time tell.
    ASSERT_TRUE(Write(path, "<ui>other text</ui>"));
    EXPECT_FALSE(next.HoldsLastWritten(path));
    // Read again in a changed form of the same size: the text tells.
    ASSERT_TRUE(Write(path, "<ui>two</ui>"));
    next.NoteRead(path);
    EXPECT_FALSE(next.HoldsLastWritten(path));
    // Gone.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(next.HoldsLastWritten(path));
}

// The record keeps the file each written file was made from, across sessions, whatever the path
// holds; a record of an earlier version, without sources, still gives its digests.
TEST(WrittenFiles, TheRecordKeepsTheSourceOfEachFile) {
    QTemporaryDir dir;
    const QString record = dir.filePath("UI/written_files.txt");
    const QString converted = dir.filePath("a b: c.xml");
    const QString source = dir.filePath("menus/my file: 1.cui");
    const QString own = dir.filePath("own.xml");
    ASSERT_TRUE(Write(converted, "<ui>converted</ui>"));
    ASSERT_TRUE(Write(own, "<ui>own</ui>"));
    {
        FxWrittenFiles files(record);
        files.NoteWritten(converted, "<ui>converted</ui>", source);
        files.NoteWritten(own, "<ui>own</ui>");
        EXPECT_EQ(files.SourceOf(converted), source);
        EXPECT_EQ(files.SourceOf(own), own) << "written back where it was read";
        EXPECT_EQ(files.SourceOf(dir.filePath("other.xml")), QString());
        ASSERT_TRUE(files.Store());
    }
    FxWrittenFiles next(record);
    EXPECT_EQ(next.SourceOf(converted), source);
    next.NoteRead(converted);
    EXPECT_TRUE(next.HoldsLastWritten(converted));

    ASSERT_TRUE(Write(record, FxWrittenFiles::Digest("<ui>own</ui>") + ' ' + own.toUtf8() + '\n'));
    FxWrittenFiles earlier(record);
    EXPECT_EQ(earlier.SourceOf(own), QString()) << "an earlier record names no source";
    earlier.NoteRead(own);
    EXPECT_TRUE(earlier.HoldsLastWritten(own));
}

} // namespace
