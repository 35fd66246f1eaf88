// The platform layer's program start, command line, text case, file, folder and search calls.
#include "FxWinFiles.h"
#include "FxWinShell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Exercises program start, text case, file, folder, copy and search calls on real files in
// temporary folders. Touch makes or truncates files, and Found turns a whole search into a list of
// names that can be compared in one step. Program starts go to a recording launcher, so nothing is
// run. Failing calls are mostly checked together with the last error, which has to be read before
// another call can change it.
void Touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// Collects the matches in the order the search gives them, with "(h)" added to hidden names. When
// nothing matches it returns early without closing a search, and the caller can still read the
// error of FindFirstFileA.
std::vector<std::string> Found(const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    // FindFirstFileA has already filled in the first match, so the name is stored before the next
    // one is asked for.
    do
        names.push_back(std::string(found.cFileName) +
                        ((found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) ? "(h)" : ""));
    while (FindNextFileA(search, &found));
    // Shows that the loop ended because the matches ran out and not through some other failure.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    FindClose(search);
    return names;
}

} // namespace

TEST(WinShell, WinExecFindsProgramsAndSaysWhyNot) {
    QTemporaryDir folder;
    Touch(folder.filePath("plain"));
    QStringList started;
    // Joins program and arguments with bars, so the test can see where the command line was split:
    // the quoted "exit 0" stays one argument.
    FxSetShellLauncher([&started](const QString& program, const QStringList& arguments) {
        started << program + "|" + arguments.join('|');
        return true;
    });
    EXPECT_EQ(WinExec("sh -c \"exit 0\"", 5), 33u);
    ASSERT_EQ(started.size(), 1);
    EXPECT_TRUE(started[0].endsWith("/sh|-c|exit 0")) << started[0].toStdString();
    // The codes tell the causes apart: 2 for a name that isn't found, 3 for a missing folder on
    // the way, and 11 for a file that exists but can't be run.
    EXPECT_EQ(WinExec("no-such-program-anywhere", 5), 2u);
    EXPECT_EQ(WinExec((folder.path() + "/missing/prog").toUtf8().constData(), 5), 3u);
    EXPECT_EQ(WinExec((folder.path() + "/plain").toUtf8().constData(), 5), 11u) << "not a program";
    EXPECT_EQ(WinExec("", 5), 0u);
    // None of the failed starts got as far as the launcher.
    EXPECT_EQ(started.size(), 1);
    FxSetShellLauncher(nullptr);
}

TEST(WinShell, CommandLineTickCountCaseAndBoxes) {
    EXPECT_NE(std::string(GetCommandLineA()).find("test_instance"), std::string::npos);
    const DWORD first = GetTickCount();
    EXPECT_GE(GetTickCount() - first, 0u);
    char text[] = "a\xC3\xA9 \xC4\xB1z"; // "aé ız": ı has no upper case of its length
    // Lengths are in bytes, not characters: the five characters take 7 bytes.
    EXPECT_EQ(CharUpperBuffA(text, DWORD(sizeof(text) - 1)), DWORD(sizeof(text) - 1));
    EXPECT_STREQ(text, "A\xC3\x89 \xC4\xB1Z");
    // Two bytes cover the "A" and only the first half of the accented letter.
    EXPECT_EQ(CharLowerBuffA(text, 2), 2u) << "only the bytes given";
    EXPECT_STREQ(text, "a\xC3\x89 \xC4\xB1Z") << "a cut character stays";
    EXPECT_EQ(lstrlenA(nullptr), 0);
    EXPECT_EQ(MessageBoxA(nullptr, "Out of Memory", nullptr, MB_SYSTEMMODAL | MB_ICONERROR), IDOK)
        << "nobody can answer offscreen";
}

TEST(WinFiles, FoldersFilesAndCopies) {
    QTemporaryDir folder;
    const std::string d = (folder.path() + "/d").toStdString();
    EXPECT_TRUE(CreateDirectoryA(d.c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryA(d.c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(GetFileAttributesA(d.c_str()), FILE_ATTRIBUTE_DIRECTORY);
    Touch(QString::fromStdString(d + "/f"));
    // The file just made inside is what keeps the folder from being removed.
    EXPECT_FALSE(RemoveDirectoryA(d.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    EXPECT_FALSE(DeleteFileA(d.c_str())) << "a folder is no file";
    // TRUE forbids overwriting: the first copy creates the target, and the same call again is
    // refused because of it.
    EXPECT_TRUE(CopyFileA((d + "/f").c_str(), (d + "/g").c_str(), TRUE));
    EXPECT_FALSE(CopyFileA((d + "/f").c_str(), (d + "/g").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_TRUE(DeleteFileA((d + "/f").c_str()));
    EXPECT_EQ(GetFileAttributesA((d + "/f").c_str()), INVALID_FILE_ATTRIBUTES);
}

// A copy in pieces: its routine sees the progress after each piece and may stop it; a stopped copy
// leaves no file of its own and an earlier target as it was.
TEST(WinFiles, ACancelledCopyLeavesNothingBehind) {
    QTemporaryDir folder;
    const QString source = folder.filePath("big");
    {
        QFile big(source);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // Resizing gives a 5 MiB file without writing its content, large enough for the copy to
        // report more than one piece.
        ASSERT_TRUE(big.resize(qint64(5) << 20));
    }
    struct Progress {
        std::vector<int64_t> copied;
        int64_t total = 0;
        size_t cancelAfter = 0;
    };
    // The lambda captures nothing, so it converts to the plain function pointer the call takes;
    // its state travels through the data pointer.
    const auto record = [](int64_t total, int64_t copied, void* data) -> DWORD {
        auto* progress = static_cast<Progress*>(data);
        progress->total = total;
        progress->copied.push_back(copied);
        // The count is at least 1 here, so a cancelAfter of 0 never matches and the copy runs to
        // its end. With 2, the second report stops it.
        return progress->copied.size() == progress->cancelAfter ? PROGRESS_CANCEL : PROGRESS_CONTINUE;
    };
    const std::string from = source.toStdString();
    const std::string to = folder.filePath("copy").toStdString();
    Progress whole;
    ASSERT_TRUE(CopyFileExA(from.c_str(), to.c_str(), record, &whole, nullptr, 0));
    EXPECT_EQ(whole.total, int64_t(5) << 20);
    ASSERT_FALSE(whole.copied.empty());
    EXPECT_EQ(whole.copied.back(), int64_t(5) << 20);
    EXPECT_EQ(QFileInfo(folder.filePath("copy")).size(), qint64(5) << 20);

    // Cuts the finished copy to 0 bytes, so an untouched target can be told from one the stopped
    // copy wrote to.
    Touch(folder.filePath("copy"));
    Progress stopped;
    stopped.cancelAfter = 2;
    EXPECT_FALSE(CopyFileExA(from.c_str(), to.c_str(), record, &stopped, nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_REQUEST_ABORTED);
    // No report follows the one that asked for the stop.
    EXPECT_EQ(stopped.copied.size(), 2u);
    EXPECT_EQ(QFileInfo(folder.filePath("copy")).size(), 0) << "the earlier target stays";
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), (QStringList{"big", "copy"})) << "no partial file";

    // The flag is already set when the copy starts, so even without a progress routine the call
    // must give up and create no target.
    BOOL cancel = TRUE;
    EXPECT_FALSE(CopyFileExA(from.c_str(), (to + "2").c_str(), nullptr, nullptr, &cancel, 0));
    EXPECT_EQ(GetLastError(), ERROR_REQUEST_ABORTED);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("copy2")));
    EXPECT_FALSE(CopyFileExA(from.c_str(), to.c_str(), nullptr, nullptr, nullptr, COPY_FILE_FAIL_IF_EXISTS));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
}

TEST(WinFiles, SearchesMatchStarAndQuestionMarkInNameOrder) {
    QTemporaryDir folder;
    for (const char* name : {"b.txt", "a.txt", "ab.txt", ".x"})
        Touch(folder.filePath(name));
    const std::string base = folder.path().toStdString();
    // The star also matches names with a leading dot, including the folder's own two entries, and
    // the order puts them before the letters.
    EXPECT_EQ(Found(base + "/*"), (std::vector<std::string>{".", "..", ".x(h)", "a.txt", "ab.txt", "b.txt"}));
    // A question mark stands for exactly one character, so "ab.txt" is left out.
    EXPECT_EQ(Found(base + "/?.txt"), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_TRUE(Found(base + "/z*").empty());
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(Found(base + "/missing/*").empty());
}

// Only "*" and "?" are wildcards: brackets, braces, dots and plus signs are part of the name.
TEST(WinFiles, SearchMasksTakeOtherCharactersLiterally) {
    QTemporaryDir folder;
    for (const char* name : {"plan[1].dxf", "plan1.dxf", "a+b{c}.txt", "a+bc.txt", "x.y", "xzy"})
        Touch(folder.filePath(name));
    const std::string base = folder.path().toStdString();
    // Read as a set of characters, "[1]" would match "plan1.dxf" and miss the file actually named.
    EXPECT_EQ(Found(base + "/plan[1].dxf"), (std::vector<std::string>{"plan[1].dxf"}));
    EXPECT_EQ(Found(base + "/plan[*"), (std::vector<std::string>{"plan[1].dxf"}));
    EXPECT_EQ(Found(base + "/a+b{c}.*"), (std::vector<std::string>{"a+b{c}.txt"}));
    // A dot taken as "any character" would let "xzy" in too; the question mark below does match
    // both.
    EXPECT_EQ(Found(base + "/x.y"), (std::vector<std::string>{"x.y"}));
    EXPECT_EQ(Found(base + "/x?y"), (std::vector<std::string>{"x.y", "xzy"}));
}

TEST(WinFiles, FileTimesConvertToUtcCalendarTime) {
    // 2000-01-01 00:00:00.5 UTC, a Saturday.
    const uint64_t ticks = (946684800ull + 11644473600ull) * 10000000ull + 5000000ull;
    FILETIME time;
    // The cast keeps the low 32 bits, and the shift on the next line supplies the rest. The ticks
    // are 100 ns each, counted from 1601, so the 11644473600 seconds from there to 1970 are part
    // of the sum.
    time.dwLowDateTime = DWORD(ticks);
    time.dwHighDateTime = DWORD(ticks >> 32);
    SYSTEMTIME calendar;
    ASSERT_TRUE(FileTimeToSystemTime(&time, &calendar));
    EXPECT_EQ(calendar.wYear, 2000);
    EXPECT_EQ(calendar.wMonth, 1);
    EXPECT_EQ(calendar.wDay, 1);
    // Days count from Sunday as 0, which makes Saturday 6.
    EXPECT_EQ(calendar.wDayOfWeek, 6);
    // The 5,000,000 extra ticks of 100 ns are half a second.
    EXPECT_EQ(calendar.wMilliseconds, 500);
    // Sets the top bit of the 64-bit time, which would be negative as a signed number; the
    // conversion has to refuse it.
    time.dwHighDateTime = 0x80000000u;
    EXPECT_FALSE(FileTimeToSystemTime(&time, &calendar));
}
