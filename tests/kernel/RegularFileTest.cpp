// The shared opener of files named from outside: each kind of path answers at once with its status
// and errno; a regular file is read whole up to the cap and no further.
#include "../common/FxHostileFiles.h"

#include "FxRegularFile.h"
#include "FxRegularFileQt.h"

#include <cerrno>
#include <cstdio>

namespace {

std::string Local(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A fatal assertion leaves only this helper, and it needs a function that returns void.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// The cap is inclusive: 1000 bytes are read whole and 1001 give kTooLarge with no bytes at all.
// The error column tells apart cases that share a status, such as ENOENT for a missing name and
// ENOTDIR for a path that runs through a regular file.
TEST(RegularFile, EveryKindOfPathAnswersAtOnceWithItsStatus) {
    const qint64 cap = 1000;
    FxHostileFiles files(cap);
    WriteFile(files.Temporary("small"), "abc");
    WriteFile(files.Temporary("at cap"), QByteArray(int(cap), 'x'));
    const struct {
        const char* kind;
        QString path;
        FxFileReadStatus status;
        int error;
        qint64 size;
    } rows[] = {
        {"regular", files.Temporary("small"), FxFileReadStatus::kRead, 0, 3},
        {"exactly the cap", files.Temporary("at cap"), FxFileReadStatus::kRead, 0, cap},
        {"missing", files.Temporary("none"), FxFileReadStatus::kMissing, ENOENT, 0},
        {"below a file", files.Temporary("small/x"), FxFileReadStatus::kMissing, ENOTDIR, 0},
        {"empty name", QString(), FxFileReadStatus::kMissing, ENOENT, 0},
        {"FIFO", files.Fifo(), FxFileReadStatus::kNotRegular, EINVAL, 0},
        {"character device", "/dev/zero", FxFileReadStatus::kNotRegular, EINVAL, 0},
        {"folder", files.Folder(), FxFileReadStatus::kNotRegular, EISDIR, 0},
        {"socket", files.Temporary("socket"), FxFileReadStatus::kNotRegular, ENXIO, 0},
        {"one byte over the cap", files.Oversized(), FxFileReadStatus::kTooLarge, EFBIG, 0},
    };
    for (const auto& row : rows) {
        files.WithinBound(row.kind, [&] {
            // The buffer starts with old content, so a size of 0 in the failing rows proves that
            // the reader empties it even when it reads nothing.
            std::string bytes = "stale";
            // Cleared so that a value left by the row before cannot pass for this row's error.
            errno = 0;
            const FxFileReadStatus status = FxReadRegularFile(Local(row.path).c_str(), size_t(cap), bytes);
            EXPECT_EQ(status, row.status) << row.kind;
            // A successful call may leave any value in errno, so it is checked only for the rows
            // that fail.
            if (row.error) {
                EXPECT_EQ(errno, row.error) << row.kind;
            }
            EXPECT_EQ(qint64(bytes.size()), row.size) << row.kind;
        });
    }
}

TEST(RegularFile, OpeningForWritingRefusesWhatIsNotARegularFile) {
    FxHostileFiles files;
    for (const FxHostilePath& hostile : files.Paths(false)) {
        files.WithinBound(hostile.kind, [&] {
            // Each form reports the refusal in its own way: -1 for a descriptor, null for a
            // stream, false for a QFile.
            EXPECT_EQ(FxOpenRegularFile(Local(hostile.path).c_str(), O_WRONLY | O_CREAT | O_TRUNC), -1)
                << hostile.kind;
            EXPECT_EQ(FxOpenRegularStream(Local(hostile.path).c_str(), "w+b"), nullptr) << hostile.kind;
            QFile file(hostile.path);
            EXPECT_FALSE(FxOpenRegularFile(file, QIODevice::WriteOnly | QIODevice::Append)) << hostile.kind;
            EXPECT_FALSE(FxIsRegularFile(hostile.path)) << hostile.kind;
        });
    }
    // A regular file opens in every mode, and the Qt form keeps Qt's truncation rules.
    const QString path = files.Temporary("written");
    std::FILE* stream = FxOpenRegularStream(Local(path).c_str(), "w+b");
    ASSERT_NE(stream, nullptr);
    std::fputs("hello", stream);
    // Closing writes out the buffered bytes, which the append and the read below depend on.
    std::fclose(stream);
    QFile append(path);
    ASSERT_TRUE(FxOpenRegularFile(append, QIODevice::WriteOnly | QIODevice::Append));
    append.write(" world");
    append.close();
    QByteArray bytes;
    EXPECT_EQ(FxReadRegularFile(path, 100, bytes), FxFileReadStatus::kRead);
    EXPECT_EQ(bytes, "hello world");
    // In Qt, WriteOnly without Append empties the file, so "hello world" must be gone and only "x"
    // remain.
    QFile truncate(path);
    ASSERT_TRUE(FxOpenRegularFile(truncate, QIODevice::WriteOnly));
    truncate.write("x");
    truncate.close();
    EXPECT_EQ(FxReadRegularFile(path, 100, bytes), FxFileReadStatus::kRead);
    EXPECT_EQ(bytes, "x");
    EXPECT_TRUE(FxIsRegularFile(path));
    // The path is a regular file by now, so only the mode string can be the cause of the null.
    EXPECT_EQ(FxOpenRegularStream(Local(path).c_str(), "q"), nullptr) << "no such mode";
}
