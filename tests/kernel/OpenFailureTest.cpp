// The one wording of a failed open, and the reasons the system gives for the file.
#include "FxOpenFailure.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(OpenFailure, TheTextNamesTheFileAndTheReasonInOneSentence) {
    EXPECT_EQ(FxOpenFailureText("/d/a.dwg", "no such file").toStdString(),
              "Unable to open file /d/a.dwg: no such file.");
    // A reason that ends its own sentence is not given a second stop, and it reads on after the
    // colon; a word in capitals stays; none says that nothing was read.
    EXPECT_EQ(FxOpenFailureText("/d/a.dwg", "Drawing file is not valid. ").toStdString(),
              "Unable to open file /d/a.dwg: drawing file is not valid.");
    EXPECT_EQ(FxOpenFailureText("/d/a.dwg", "DXF group 8 is damaged").toStdString(),
              "Unable to open file /d/a.dwg: DXF group 8 is damaged.");
    EXPECT_EQ(FxOpenFailureText("/d/a.dwg", QString()).toStdString(),
              "Unable to open file /d/a.dwg: the file could not be read.");
}

TEST(OpenFailure, TheReasonIsWhatKeepsTheFileFromBeingRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile readable(dir.filePath("plan.dwg"));
    ASSERT_TRUE(readable.open(QIODevice::WriteOnly));
    readable.close();
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.dwg")).constData(), 0600), 0);
    const struct {
        QString file;
        const char* reason;
    } cases[] = {
        {dir.filePath("missing.dwg"), "no such file"},
        {dir.filePath("nofolder/plan.dwg"), "no such file"},
        {dir.path(), "it is a folder"},
        {dir.filePath("pipe.dwg"), "it is not a regular file"},
        {"/dev/zero", "it is not a regular file"},
        {QString(), "no file name was given"},
        {dir.filePath("plan.dwg"), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FxFileOpenReason(c.file).toStdString(), c.reason) << c.file.toStdString();
}

TEST(OpenFailure, TheLastFailureIsTakenOnce) {
    FxTakeOpenFailure();
    FxNoteOpenFailure("first");
    FxNoteOpenFailure("second");
    EXPECT_EQ(FxLastOpenFailure(), "second");
    EXPECT_EQ(FxTakeOpenFailure(), "second");
    EXPECT_EQ(FxTakeOpenFailure(), QString());
}

} // namespace
