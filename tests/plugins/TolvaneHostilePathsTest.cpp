// Every file function of the plug-in, given a path that is not a regular file or is too large:
// each answers at once with its documented failure, and leaves the path as it was.
#include "FxTolvaneFixture.h"

#include "../common/FxHostileFiles.h"

#include <QFileInfo>

#include <functional>

namespace {

class TolvaneHostilePathsTest : public TolvaneTest {};

struct PathRow {
    const char* function;
    int (*call)();
    std::function<FxArgs(const std::string& path, const std::string& regular)> args;
    // The result and the printed text with %s for the path; an empty result takes any answer and
    // any text (functions that only look at the path).
    std::string result;
    std::string printed;
};

std::string WithPath(std::string text, const std::string& path) {
    const size_t at = text.find("%s");
    return at == std::string::npos ? text : text.replace(at, 2, path);
}

} // namespace

TEST_F(TolvaneHostilePathsTest, SpecialFilesAreRefusedAtOnce) {
    // The profile reader's cap: a larger INI file is not read.
    FxHostileFiles files(16 << 20);
    const std::string regular = files.Temporary("regular").toStdString();
    {
        QFile file(QString::fromStdString(regular));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[S]\nK=v\n");
    }
    const std::string copy = files.Temporary("copy").toStdString();
    const PathRow rows[] = {
        {"Fx_FileCopy from", FileCopy, [&](auto& p, auto&) { return FxArgs().Str(p).Str(copy); }, "nil",
         "\nWarning: Can't Open Source file \"%s\" for reading! "},
        {"Fx_FileCopy over", FileCopy, [&](auto& p, auto& r) { return FxArgs().Str(r).Str(p).Type(5021); },
         "nil", "\nWarning: Error copying \"" + regular + "\" to \"%s\" (0X5)! "},
        {"Fx_FileWrBin", FileWrBin, [](auto& p, auto&) { return FxArgs().Str(p).Short(65); }, "nil",
         "\nError opening file \"%s\" for writing! "},
        {"Fx_GetLibImages", RdImgLib, [](auto& p, auto&) { return FxArgs().Str(p); }, "nil", ""},
        {"Fx_GetProfileString", HVQ_GetProfileString,
         [](auto& p, auto&) { return FxArgs().Str("S").Str("K").Str(p); }, "\"\"", ""},
        {"Fx_GetProfileString, file first", HVQ_GetProfileString,
         [](auto& p, auto&) { return FxArgs().Str(p).Str("S").Str("K").Str("d"); }, "\"\"", ""},
        {"Fx_WriteProfileString", HVQ_WriteProfileString,
         [](auto& p, auto&) { return FxArgs().Str("S").Str("K").Str("V").Str(p); }, "nil", ""},
        {"Fx_FileGetInfo", FileGetInfo, [](auto& p, auto&) { return FxArgs().Str(p); }, "", ""},
        {"Fx_FileGetAttrib", FileGetAttrib, [](auto& p, auto&) { return FxArgs().Str(p); }, "", ""},
        {"Fx_FileFind", FileFind, [](auto& p, auto&) { return FxArgs().Str(p); }, "", ""},
    };
    EnableErrorTexts();
    for (const PathRow& row : rows) {
        for (const FxHostilePath& hostile : files.Paths()) {
            const std::string path = hostile.path.toStdString();
            const bool oversized = hostile.path == files.Oversized();
            // An oversized file is a regular file: only the readers with a cap refuse it.
            if (oversized && row.call != HVQ_GetProfileString && row.call != HVQ_WriteProfileString)
                continue;
            const std::string what = std::string(row.function) + ", " + hostile.kind;
            const QFileInfo before(hostile.path);
            files.WithinBound(what.c_str(), [&] {
                const std::string result = Call(row.call, row.args(path, regular));
                if (row.result.empty()) {
                    EXPECT_NE(result, "") << what;
                    return;
                }
                EXPECT_EQ(result, row.result) << what;
                EXPECT_EQ(fake().printed, WithPath(row.printed, path)) << what;
            });
            const QFileInfo after(hostile.path);
            EXPECT_EQ(after.exists(), before.exists()) << what;
            EXPECT_EQ(after.isFile(), before.isFile()) << what << ": the path is left as it was";
            EXPECT_EQ(after.size(), before.size()) << what;
            EXPECT_FALSE(QFile::exists(QString::fromStdString(copy))) << what;
        }
    }
    EXPECT_EQ(Call(HVQ_GetProfileString, FxArgs().Str("S").Str("K").Str(regular)), "\"v\"")
        << "a regular file still reads";
}
