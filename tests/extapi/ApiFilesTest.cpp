// The extension API's file operations: sources found by the file search, targets completed with
// the last opened folder, listings, path parts and temporary names.

#include "FxPeripheryFixture.h"

#include <QDateTime>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace fxapitest;

namespace {

// Runs the file operations of `api` on real files below the fixture's folder and checks both the
// returned status, 5100 for success and -5001 for refusal, and what is then on disk or in the
// outputs. SetUp registers a six-byte source under a bare name in `found` and prepares two target
// folders, and the tests start from that shared state. A test that moves the source or changes the
// last opened folder affects its own later steps, so the order of statements matters. The helpers
// turn listings and temporary names into Qt strings and release what the API allocated.
class ApiFilesTest : public PeripheryTest {
protected:
    // The source lies in support, which is neither the last opened folder nor the first drawing
    // folder, so the place where a copy lands tells which folder completed its target.
    void SetUp() override {
        PeripheryTest::SetUp();
        Write(Path("support/a.dxf"), "0\nEOF\n");
        found.insert("a.dxf", Path("support/a.dxf"));
        QDir().mkpath(Path("drawings"));
        QDir().mkpath(Path("first"));
        Files().drawings = {CFxString(Path("first") + "/")};
        SetLastOpenFolder(Path("drawings") + "/");
    }
    void SetLastOpenFolder(const QString& folder) {
        // ASSERT_TRUE returns from the enclosing function without a value, so this helper has to
        // stay void.
        ASSERT_TRUE(Host().setLASTOPENFOLDER(OdString(W(folder).c_str())));
    }
    // The names of a listing, sorted, or "(status)".
    QStringList List(const char16_t* where, const char16_t* pattern, int mode) {
        // A successful listing without matches leaves the output alone, so the null start is what
        // makes it an empty list here.
        kvt_resbufW* chain = nullptr;
        const int status = api->ListDirectoryW(where, pattern, mode, &chain);
        if (status != 5100)
            return {QString("(%1)").arg(status)};
        QStringList names;
        for (const kvt_resbufW* rb = chain; rb; rb = rb->next) {
            // A fatal ASSERT cannot be used in a function that returns a value, hence EXPECT here
            // and in TempName.
            EXPECT_EQ(rb->restype, 5005);
            names << QString::fromUtf16(rb->value.string);
        }
        // fromUtf16 has copied each name, so the list outlives the chain.
        api->RelRbW(chain);
        // The order of directory entries is not fixed; sorting lets the tests compare with literal
        // lists.
        names.sort();
        return names;
    }
    QString TempName(const char16_t* templateName = nullptr, const char16_t* where = nullptr,
                     const char16_t* extension = nullptr) {
        // The filler has no terminator before the end, so a call that wrote nothing would give a
        // long run of '#' that no expected pattern matches.
        std::u16string buffer(1024, u'#');
        EXPECT_EQ(api->TempFileNameW(templateName, where, extension, buffer.data(), 1024), 5100);
        return QString::fromUtf16(buffer.c_str());
    }
};

TEST_F(ApiFilesTest, CopiesToTheLastOpenFolderAndAppends) {
    int32_t size = -1;
    // The source is looked up by its bare name, while the bare target is joined to the last opened
    // folder. The third argument 0 asks for a new file and refuses a name in use; 1, further down,
    // appends.
    ASSERT_EQ(api->CopyFileW(u"a.dxf", u"b.dxf", 0, &size), 5100);
    EXPECT_EQ(Contents(Path("drawings/b.dxf")), "0\nEOF\n");
    EXPECT_EQ(size, 6);
    EXPECT_EQ(api->CopyFileW(u"a.dxf", u"b.dxf", 0, &size), -5001) << "the target exists";
    // A dangling link is something there: nothing is made where it points.
    ASSERT_TRUE(QFile::link(Path("made-through-the-link.dxf"), Path("drawings/link.dxf")));
    // The link's target does not exist, so an existence check that follows links would call this
    // name free and the copy would appear at the far end.
    EXPECT_EQ(api->CopyFileW(u"a.dxf", u"link.dxf", 0, &size), -5001);
    EXPECT_FALSE(QFileInfo::exists(Path("made-through-the-link.dxf")));
    // Reset, so that the 6 below must come from the appending call and not from the first copy.
    size = -1;
    ASSERT_EQ(api->CopyFileA("a.dxf", "b.dxf", 1, &size), 5100);
    // The target now holds two copies, 12 bytes, yet the size stays that of the source, 6.
    EXPECT_EQ(Contents(Path("drawings/b.dxf")), "0\nEOF\n0\nEOF\n");
    EXPECT_EQ(size, 6) << "the size of the source";

    // A folder without its closing separator, and no folder at all: the first drawing folder.
    SetLastOpenFolder(Path("drawings"));
    // Joined without a separator, the target would become "drawingsc.dxf" beside the folder
    // instead of c.dxf inside it.
    ASSERT_EQ(api->CopyFileW(u"a.dxf", u"c.dxf", 0, &size), 5100);
    EXPECT_TRUE(QFile::exists(Path("drawings/c.dxf")));
    SetLastOpenFolder("");
    ASSERT_EQ(api->CopyFileW(u"a.dxf", u"d.dxf", 0, &size), 5100);
    EXPECT_TRUE(QFile::exists(Path("first/d.dxf")));

    EXPECT_EQ(api->CopyFileW(u"missing.dxf", u"e.dxf", 0, &size), -5001);
    EXPECT_EQ(api->CopyFileW(nullptr, u"e.dxf", 0, &size), -5001);
    EXPECT_EQ(api->CopyFileW(u"a.dxf", nullptr, 0, &size), -5001);
    EXPECT_EQ(api->CopyFileW(u"a.dxf", u"", 0, &size), -5001);
    EXPECT_EQ(api->CopyFileW(u"a.dxf", u"e.dxf", 0, nullptr), -5001) << "nowhere to put the size";
    // The last opened folder is still empty here, so a copy made by one of the refused calls would
    // have landed in first.
    EXPECT_FALSE(QFile::exists(Path("first/e.dxf")));
}

TEST_F(ApiFilesTest, RenamesDeletesAndMeasuresFoundFiles) {
    const std::u16string target = W(Path("moved/a.dxf"));
    // The target folder is made before the rename, which is only asked to move the file.
    QDir().mkpath(Path("moved"));
    ASSERT_EQ(api->RenameFileW(u"a.dxf", target.c_str()), 5100);
    EXPECT_FALSE(QFile::exists(Path("support/a.dxf")));
    EXPECT_TRUE(QFile::exists(Path("moved/a.dxf")));
    Write(Path("drawings/taken.dxf"), "x");
    // The source is valid, so the refusal comes from the target: taken.dxf already exists in the
    // last opened folder.
    EXPECT_EQ(api->RenameFileW(target.c_str(), u"taken.dxf"), -5001);
    // SetUp's entry for a.dxf points into support, and the rename above took the file away from
    // there.
    EXPECT_EQ(api->RenameFileW(u"a.dxf", u"z.dxf"), -5001) << "no longer found";

    int32_t size = -1;
    ASSERT_EQ(api->GetFileSizeW(target.c_str(), &size), 5100);
    EXPECT_EQ(size, 6);
    EXPECT_EQ(api->GetFileSizeA("nowhere.dxf", &size), -5001) << "no such file is no size";
    EXPECT_EQ(db->getERRNO(), KVT_ERRNO_FILE_NOT_FOUND);
    EXPECT_EQ(api->GetFileSizeW(target.c_str(), nullptr), -5001);
    EXPECT_EQ(api->GetFileSizeW(nullptr, &size), -5001);

    EXPECT_EQ(api->IsDirectoryW(W(Path("moved")).c_str()), 5100);
    EXPECT_EQ(api->IsDirectoryW(target.c_str()), -5001);
    EXPECT_EQ(api->IsDirectoryW(nullptr), -5001);

    ASSERT_EQ(api->DeleteFileW(target.c_str()), 5100);
    EXPECT_FALSE(QFile::exists(Path("moved/a.dxf")));
    EXPECT_EQ(api->DeleteFileW(target.c_str()), -5001);
    EXPECT_EQ(api->DeleteFileA(nullptr), -5001);
}

TEST_F(ApiFilesTest, FileDatesCountSundayAsZeroAndTakeAnyOutputs) {
    QFile file(Path("support/a.dxf"));
    // A file time can be set only on an open file, and ReadWrite, unlike WriteOnly, keeps the
    // content.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // 10 March 2024 is a Sunday, which Qt numbers 7 and the API must report as 0. The time is
    // given as local time because the parts are compared as local ones, so the test holds in any
    // time zone.
    const QDateTime sunday(QDate(2024, 3, 10), QTime(13, 14, 15, 160), Qt::LocalTime);
    ASSERT_TRUE(file.setFileTime(sunday, QFileDevice::FileModificationTime));
    file.close();
    // The weekday starts at -1 because 0 is the expected answer and would otherwise pass
    // unwritten.
    int32_t year = 0, month = 0, dayOfWeek = -1, day = 0, hour = 0, minute = 0, second = 0, ms = -1;
    ASSERT_EQ(api->GetFileDateW(u"a.dxf", &year, &month, &dayOfWeek, &day, &hour, &minute, &second, &ms),
              5100);
    EXPECT_EQ(QList<int>({year, month, dayOfWeek, day, hour, minute, second}),
              QList<int>({2024, 3, 0, 10, 13, 14, 15}));
    dayOfWeek = -1;
    ASSERT_EQ(api->GetFileDateA("a.dxf", &year, &month, &dayOfWeek, &day, &hour, &minute, &second, &ms),
              5100);
    EXPECT_EQ(dayOfWeek, 0);
    // A single valid output is not enough: the call refuses as soon as others are null, although
    // the file is found.
    EXPECT_EQ(
        api->GetFileDateA("a.dxf", nullptr, nullptr, &dayOfWeek, nullptr, nullptr, nullptr, nullptr, nullptr),
        -5001)
        << "every part needs its place";
    EXPECT_EQ(
        api->GetFileDateW(u"none.dxf", &year, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
        -5001);
    EXPECT_EQ(
        api->GetFileDateW(nullptr, &year, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
        -5001);
}

TEST_F(ApiFilesTest, ListsByModeWithHiddenEntriesAndWithoutLinks) {
    const QString where = Path("list");
    Write(where + "/file.txt", "1");
    Write(where + "/.hidden", "1");
    Write(where + "/other.dat", "1");
    QDir().mkpath(where + "/sub");
    // Both links have existing targets and link.txt even fits "*.txt", so their absence from the
    // lists below is due to their being links.
    ASSERT_TRUE(QFile::link(where + "/file.txt", where + "/link.txt"));
    ASSERT_TRUE(QFile::link(where + "/sub", where + "/linkdir"));
    const std::u16string folderName = W(where);
    // Mode 1 lists files, 0 files and folders, and -1 folders alone. A null pattern lets every
    // name through, including those with a leading dot.
    EXPECT_EQ(List(folderName.c_str(), nullptr, 1), QStringList({".hidden", "file.txt", "other.dat"}));
    // The pattern applies to folders too: mode 0 would otherwise add ".", ".." and "sub".
    EXPECT_EQ(List(folderName.c_str(), u"*.txt", 0), QStringList({"file.txt"}));
    EXPECT_EQ(List(folderName.c_str(), nullptr, 0),
              QStringList({".", "..", ".hidden", "file.txt", "other.dat", "sub"}));

    const QString before = QDir::currentPath();
    // A null folder means the current one. That is a setting of the whole process, so it is put
    // back at once, and the check between is an EXPECT so that a failure cannot skip the restoring
    // line.
    ASSERT_TRUE(QDir::setCurrent(where));
    EXPECT_EQ(List(nullptr, nullptr, -1), QStringList({".", "..", "sub"}));
    QDir::setCurrent(before);

    // The made-up pointer is only compared, never followed. An unknown mode or a pattern without
    // matches succeeds and leaves the output as it was, so callers must set it to null themselves
    // before they walk or release it.
    kvt_resbufW* unchanged = reinterpret_cast<kvt_resbufW*>(0x1);
    EXPECT_EQ(api->ListDirectoryW(folderName.c_str(), nullptr, 5, &unchanged), 5100);
    EXPECT_EQ(unchanged, reinterpret_cast<kvt_resbufW*>(0x1));
    EXPECT_EQ(api->ListDirectoryW(folderName.c_str(), u"*.none", 1, &unchanged), 5100);
    EXPECT_EQ(unchanged, reinterpret_cast<kvt_resbufW*>(0x1));
    EXPECT_EQ(api->ListDirectoryW(folderName.c_str(), nullptr, 1, nullptr), -5001);

    kvt_resbufA* ansi = nullptr;
    ASSERT_EQ(api->ListDirectoryA(where.toLocal8Bit().constData(), "*.dat", 1, &ansi), 5100);
    ASSERT_NE(ansi, nullptr);
    EXPECT_STREQ(ansi->value.string, "other.dat");
    EXPECT_EQ(ansi->next, nullptr);
    api->RelRbA(ansi);
    EXPECT_EQ(api->ListDirectoryA(nullptr, nullptr, 0, nullptr), -5001);
}

// The base ends at the first dot and the suffix starts after the last, so "archive.tar.gz" gives
// "archive" and "gz", and "tar" is in neither. A name without a folder reports ".", and ".profile"
// has an empty base because its first dot comes first.
TEST_F(ApiFilesTest, PathPartsFollowTheFirstAndLastDot) {
    struct Case {
        const char16_t* path;
        const char* folder;
        const char* base;
        const char* suffix;
    } cases[] = {
        {u"/x/archive.tar.gz", "/x", "archive", "gz"},
        {u"plot", ".", "plot", ""},
        {u"/x/y/.profile", "/x/y", "", "profile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        char16_t buffer[32];
        ASSERT_EQ(api->GetFilePathW(c.path, buffer, 32), 5100);
        EXPECT_EQ(QString::fromUtf16(buffer), c.folder);
        ASSERT_EQ(api->GetFileBaseNameW(c.path, buffer, 32), 5100);
        EXPECT_EQ(QString::fromUtf16(buffer), c.base);
        ASSERT_EQ(api->GetFileSuffixW(c.path, buffer, 32), 5100);
        EXPECT_EQ(QString::fromUtf16(buffer), c.suffix);
    }
    // "archive" and its terminator fill these 8 characters exactly, the smallest buffer that is
    // accepted.
    char ansi[8] = "#######";
    ASSERT_EQ(api->GetFileBaseNameA("/x/archive.tar.gz", ansi, 8), 5100);
    EXPECT_STREQ(ansi, "archive");
    // A part that does not fit is refused, and the buffer keeps what it held.
    char16_t small[4] = {u'#', u'#', u'#', u'#'};
    EXPECT_EQ(api->GetFileBaseNameW(u"/x/archive.tar.gz", small, 4), -5001);
    EXPECT_EQ(small[0], u'#');
    // "long" needs 5 characters with its terminator, one more than the 4 announced, whatever the
    // real size of the array.
    EXPECT_EQ(api->GetFileSuffixA("/x/a.long", ansi, 4), -5001);
    EXPECT_EQ(api->GetFilePathW(nullptr, small, 4), -5001);
    EXPECT_EQ(api->GetFilePathW(u"/x/a", nullptr, 4), -5001);
    EXPECT_EQ(api->GetFilePathW(u"/x/a", small, 0), -5001);
}

TEST_F(ApiFilesTest, TemporaryNamesCountUpAndSkipNamesInUse) {
    // The number has at least three digits and may grow longer. The temporary folder is escaped
    // because its path may hold characters with a meaning in a pattern.
    const QRegularExpression form("^" + QRegularExpression::escape(QDir::tempPath()) + "/\\$VL~~(\\d{3,})$");
    const QRegularExpressionMatch first = form.match(TempName());
    // The extra TempName() in the message runs only on failure, so it does not advance the count
    // in a passing test.
    ASSERT_TRUE(first.hasMatch()) << TempName().toStdString();
    const int number = first.captured(1).toInt();
    // Padded as the API pads: after 7 the taken name ends in 008, and 1000 stays as it is.
    const QString taken = QDir::tempPath() + QString("/$VL~~%1").arg(number + 1, 3, 10, QChar('0'));
    Write(taken, "in use");
    const QRegularExpressionMatch next = form.match(TempName());
    // Removed before the assertion, so that a failure leaves nothing in the shared temporary
    // folder.
    QFile::remove(taken);
    ASSERT_TRUE(next.hasMatch());
    // If the first name had number 7, the file made above holds 8 and the next free one is 9.
    EXPECT_EQ(next.captured(1).toInt(), number + 2);
    // A dangling link another user planted under the next number takes the name as a file does:
    // the caller would make its file where the link points.
    const QString planted = QDir::tempPath() + QString("/$VL~~%1").arg(number + 3, 3, 10, QChar('0'));
    const QString pointed = Path("made-through-the-link");
    ASSERT_TRUE(QFile::link(pointed, planted));
    const QRegularExpressionMatch passed = form.match(TempName());
    // This removes the link itself; 10 was planted in the same example, so the name passed on must
    // be 11.
    QFile::remove(planted);
    ASSERT_TRUE(passed.hasMatch());
    EXPECT_EQ(passed.captured(1).toInt(), number + 4);

    // The template keeps its folder, its base up to the first dot and its last suffix:
    // "plot.data.plt" becomes "plot", the number and ".plt". The given extension counts only when
    // the template has none.
    const QString plot = TempName(W(Path("x/plot.data.plt")).c_str(), nullptr, u"bak");
    EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(Path("x/plot")) + "\\d{3,}\\.plt$")
                    .match(plot)
                    .hasMatch())
        << plot.toStdString();
    // The extension is added exactly as given, without a dot, so a caller who wants one must pass
    // it.
    const QString bare = TempName(W(Path("x/plot")).c_str(), nullptr, u"bak");
    EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(Path("x/plot")) + "\\d{3,}bak$")
                    .match(bare)
                    .hasMatch())
        << bare.toStdString();
    // A given folder replaces the template's own: "ignored" disappears, while the base and suffix
    // stay.
    const QString relative = TempName(u"ignored/name.txt", W(Path("into")).c_str(), u"bak");
    EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(Path("into/name")) + "\\d{3,}\\.txt$")
                    .match(relative)
                    .hasMatch())
        << relative.toStdString();

    // A name that does not fit is refused as a whole and not cut short, which could make it
    // collide with another.
    char16_t small[4] = {u'#', u'#', u'#', u'#'};
    EXPECT_EQ(api->TempFileNameW(nullptr, nullptr, nullptr, small, 4), -5001);
    EXPECT_EQ(small[0], u'#');
    char ansi[1024];
    ASSERT_EQ(api->TempFileNameA(nullptr, nullptr, nullptr, ansi, sizeof ansi), 5100);
    EXPECT_TRUE(form.match(QString::fromLocal8Bit(ansi)).hasMatch()) << ansi;
}

} // namespace
