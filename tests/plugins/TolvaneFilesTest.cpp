// Files, folders and profile files, in a temporary folder.
#include "FxTolvaneFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "FxWinShellFolders.h"

#include <cerrno>
#include <unistd.h>

namespace {

// Runs the plug-in's file, folder and profile functions through a fake host and checks both the
// value given back and the real files on disk. Each test gets its own empty temporary folder, so
// names such as a and b can repeat between tests. A test lays files out with Write, passes their
// full paths to the plug-in, and compares the result as text, where a returned path appears in
// quotes. The fake's printed text holds just what the latest call printed, so it must be checked
// before the next call.
class TolvaneFilesTest : public TolvaneTest {
protected:
    std::string Path(const std::string& name) const {
        return m_folder.filePath(QString::fromStdString(name)).toStdString();
    }
    // Opening for writing alone truncates, so a test can reuse a name with shorter content. A
    // failed assertion leaves just this helper, not the test that called it.
    void Write(const std::string& name, const QByteArray& bytes) const {
        QFile file(QString::fromStdString(Path(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The marker text keeps a missing file apart from an empty one, which reads as no bytes.
    QByteArray Read(const std::string& name) const {
        QFile file(QString::fromStdString(Path(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    static std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

    QTemporaryDir m_folder;
};

// An image library header with the version and count, then the entries' names.
QByteArray ImageLibrary(const char* text, int32_t version, int32_t count,
                        const std::vector<std::string>& names) {
    // Exactly eight characters are taken, without a closing zero, so the text must be at least
    // that long.
    QByteArray bytes(text, 8);
    // Each number goes out low byte first, so 1 becomes 01 00 00 00. The unsigned cast makes -1
    // come out as FF FF FF FF.
    for (int32_t value : {version, count})
        for (int i = 0; i < 4; ++i)
            bytes.append(char((uint32_t(value) >> (8 * i)) & 0xFF));
    for (const std::string& name : names) {
        // Each entry is 272 bytes, filled up with zeros after the name. A name of 272 bytes or
        // more is cut to fill the entry, which then has no closing zero; the long-name case relies
        // on that.
        QByteArray entry(272, '\0');
        entry.replace(0, int(std::min<size_t>(name.size(), 272)), name.c_str(),
                      int(std::min<size_t>(name.size(), 272)));
        bytes.append(entry);
    }
    return bytes;
}

} // namespace

TEST_F(TolvaneFilesTest, FoldersAndFilesAreMadeAndRemoved) {
    const std::string folder = Path("d");
    EXPECT_EQ(Call(MkDir, FxArgs().Str(folder)), Quoted(folder));
    EXPECT_TRUE(QDir(QString::fromStdString(folder)).exists());
    EnableErrorTexts();
    EXPECT_EQ(Call(MkDir, FxArgs().Str(folder)), "nil");
    EXPECT_EQ(fake().printed, "\nError: Could not create directory \"" + folder + "\" ! ");
    Write("d/f", "x");
    EXPECT_EQ(Call(RmDir, FxArgs().Str(folder)), "nil") << "not empty";
    EXPECT_EQ(Call(RmFile, FxArgs().Str(Path("d/f"))), Quoted(Path("d/f")));
    EXPECT_EQ(Call(RmFile, FxArgs().Str(Path("d/f"))), "nil");
    EXPECT_EQ(fake().printed, "\nError: Could not delete File \"" + Path("d/f") + "\" !");
    EXPECT_EQ(Call(RmDir, FxArgs().Str(folder)), Quoted(folder));
    const struct {
        int (*function)();
        const char* printed;
    } wrong[] = {{MkDir, "\nError: Wrong argument type calling (Fx_MkDir DirName)! "},
                 {RmDir, "\nError: Missing or wrong argument calling (Fx_RmDir DirName)! "},
                 {RmFile, "\nError: Missing or wrong argument calling (Fx_RmFile FileName)! "}};
    for (const auto& c : wrong) {
        EXPECT_EQ(Call(c.function, FxArgs().Short(1)), "nil");
        EXPECT_EQ(fake().printed, c.printed);
    }
}

TEST_F(TolvaneFilesTest, CopyOverwritesOnlyWhenAsked) {
    Write("a", "new");
    Write("b", "old");
    EnableErrorTexts();
    EXPECT_EQ(Call(FileCopy, FxArgs().Str(Path("a")).Str(Path("b"))), "nil");
    EXPECT_EQ(fake().printed,
              "\nWarning: Error copying \"" + Path("a") + "\" to \"" + Path("b") + "\" (0X50)! ");
    EXPECT_EQ(Call(FileCopy, FxArgs().Str(Path("a")).Str(Path("b")).Type(5019)), "nil") << "nil is no flag";
    EXPECT_EQ(Read("b"), "old");
    // Type 5021 is the one flag here that permits overwriting; success gives back the target's
    // path, not the source's.
    EXPECT_EQ(Call(FileCopy, FxArgs().Str(Path("a")).Str(Path("b")).Type(5021)), Quoted(Path("b")));
    EXPECT_EQ(Read("b"), "new");
    EXPECT_EQ(Call(FileCopy, FxArgs().Str(Path("none")).Str(Path("c"))), "nil");
    EXPECT_EQ(fake().printed, "\nWarning: Can't Open Source file \"" + Path("none") + "\" for reading! ");
    EXPECT_EQ(Call(FileCopy, FxArgs().Str(Path("a"))), "nil");
}

// A copy polls for Escape as it goes; Escape stops it with nil, and neither the copy nor a piece
// of it is left.
TEST_F(TolvaneFilesTest, EscapeStopsACopyAndLeavesNoPartOfIt) {
    // Three megabytes, 3145728 bytes, keep the copy going long enough to reach a second poll, the
    // one that reports Escape.
    Write("big", QByteArray(3 << 20, 'x'));
    fake().escapeAtPoll = 2;
    EXPECT_EQ(Call(FileCopy, FxArgs().Str(Path("big")).Str(Path("copy"))), "nil");
    EXPECT_EQ(fake().polls, 2);
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), QStringList{"big"});
}

TEST_F(TolvaneFilesTest, RenameNeverReplacesAndGivesErrno) {
    Write("a", "1");
    Write("b", "2");
    EXPECT_EQ(Call(FileRename, FxArgs().Str(Path("a")).Str(Path("b"))), std::to_string(EEXIST));
    EXPECT_EQ(Read("b"), "2");
    EXPECT_EQ(Call(FileRename, FxArgs().Str(Path("a")).Str(Path("c"))), Quoted(Path("c")));
    EXPECT_EQ(Read("c"), "1");
    // Error texts are not switched on in this test, so the usage message has to appear without the
    // flag.
    EXPECT_EQ(Call(FileRename, FxArgs().Str(Path("a"))), "nil");
    EXPECT_EQ(fake().printed,
              "\nError: Invalid or missing argument calling (Fx_FileRename Str:OldName Str:NewName)! ");
}

TEST_F(TolvaneFilesTest, FindListsByPatternFlagsAndMasks) {
    Write("a", "");
    Write("b", "");
    Write(".h", "");
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("d"));
    const std::string all = Path("*");
    struct Case {
        const char* name;
        FxArgs args;
        std::string result;
    };
    // Names come back in descending order. The first number is a flag word: 2 adds a slash to
    // folders and 4 adds the two dot entries. The next two are attribute masks, one that entries
    // must have and one that they must not have; 16 is the folder attribute, so it leaves just d
    // in the first place and drops d in the second. The pattern ? matches names of one character,
    // which leaves out .h. A mask given as a long is refused.
    const Case cases[] = {
        {"plain", FxArgs().Str(all), "(\"d\" \"b\" \"a\" \".h\")"},
        {"folders marked", FxArgs().Str(all).Short(2), "(\"d/\" \"b\" \"a\" \".h\")"},
        {"dots too", FxArgs().Str(all).Short(4), "(\"d\" \"b\" \"a\" \".h\" \"..\" \".\")"},
        {"nil flag", FxArgs().Str(all).Type(5019), "(\"d\" \"b\" \"a\" \".h\")"},
        {"only folders", FxArgs().Str(all).Short(0).Short(16), "(\"d\")"},
        {"no folders", FxArgs().Str(all).Short(0).Short(0).Short(16), "(\"b\" \"a\" \".h\")"},
        {"one name", FxArgs().Str(Path("?")).Short(0), "(\"d\" \"b\" \"a\")"},
        {"nothing matches", FxArgs().Str(Path("z*")), "nil"},
        {"bad mask", FxArgs().Str(all).Short(0).Long(16), "nil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Call(FileFind, c.args), c.result);
    }
    // This is the text of the last case, so the bad mask has to stay at the end of the table.
    EXPECT_EQ(fake().printed,
              "\nError: Calling of (Fx_FileFind \"Pattern\"|\"File\" [FLAG] [AttrFlOp1] [AttrFlOp2]) !");
}

TEST_F(TolvaneFilesTest, WriteBinaryWritesBytesOfValidatedItems) {
    // Types 5016 and 5017 open and close the list. The numbers 65 and 66 give one byte each, the
    // string its two characters and the point its two coordinates, which makes 2 + 2 + 2 = 6
    // bytes.
    const FxArgs data =
        FxArgs().Str(Path("bin")).Type(5016).Short(65).Short(66).Str("CD").Point(1, 2).Type(5017);
    EXPECT_EQ(Call(FileWrBin, data), "6");
    EXPECT_EQ(fake().resultType, 5010);
    EXPECT_EQ(Read("bin"), QByteArray("\x41\x42\x43\x44\x01\x02", 6));
    // A single item needs no list around it. 300 is 0x12C, and just the low byte, 0x2C, is
    // written.
    EXPECT_EQ(Call(FileWrBin, FxArgs().Str(Path("long")).Long(300)), "1");
    EXPECT_EQ(Read("long"), QByteArray("\x2C", 1));
    // In turn: a real number, a point with a fraction, a list that is not closed, and a list
    // closed before it is opened.
    const FxArgs refused[] = {
        FxArgs().Str(Path("x")).Type(5016).Real(1.5).Type(5017),
        FxArgs().Str(Path("x")).Point(1.5, 2),
        FxArgs().Str(Path("x")).Type(5016).Short(1),
        FxArgs().Str(Path("x")).Type(5017).Type(5016),
    };
    for (const FxArgs& args : refused) {
        EXPECT_EQ(Call(FileWrBin, args), "nil");
        EXPECT_EQ(fake().printed,
                  "\nError calling (Fx_FileWrBin BinPfn BinLst): Invalid list item or unbalanced list!");
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("x")))) << "refused data write nothing";
    EXPECT_EQ(Call(FileWrBin, FxArgs().Str(Path("x"))), "nil");
    EXPECT_EQ(
        fake().printed,
        "\nError: Invalid or missing arguments: (Fx_FileWrBin BinPfn (i1 i2 .. ik Str1 im im+1 im+n ...))");
}

// The binary file is written as every whole file is: a file named like a companion is the
// user's and stays, and a name of 252 bytes is written.
TEST_F(TolvaneFilesTest, WriteBinaryLeavesFilesBesideItAndTakesEveryName) {
    Write("bin.tmp", "the user's");
    EXPECT_EQ(Call(FileWrBin, FxArgs().Str(Path("bin")).Long(65)), "1");
    EXPECT_EQ(Read("bin"), QByteArray("A"));
    EXPECT_EQ(Read("bin.tmp"), QByteArray("the user's"));
    // Common Linux file systems allow 255 bytes in a name. At 252 bytes a helper file named by
    // adding four characters, such as .tmp, would need 256 and could not be made.
    const std::string longName(252, 'n');
    EXPECT_EQ(Call(FileWrBin, FxArgs().Str(Path(longName)).Long(66)), "1");
    EXPECT_EQ(Read(longName), QByteArray("B"));
}

TEST_F(TolvaneFilesTest, ImageLibraryNamesLastFirstAndOnlyWhatTheFileHolds) {
    struct Case {
        const char* name;
        QByteArray file;
        std::string result;
    };
    const std::string longName(300, 'n');
    // The count in the header is an upper limit: 3 with two entries gives two names, and the
    // largest signed 32-bit number with one entry gives one. The long name fills its 272 bytes,
    // and 271 characters of it come back. The short header has the text and one byte of the
    // version, 9 bytes of 16.
    const Case cases[] = {
        {"count 3, two entries", ImageLibrary("IMGLIB x", 1, 3, {"one", "two"}), "(\"two\" \"one\")"},
        {"huge count", ImageLibrary("IMGLIB x", 1, 0x7FFFFFFF, {"one"}), "(\"one\")"},
        {"negative count", ImageLibrary("IMGLIB x", 1, -1, {"one"}), "nil"},
        {"name without its zero", ImageLibrary("IMGLIB x", 1, 1, {longName}),
         Quoted(std::string(271, 'n')).insert(0, "(") + ")"},
        {"wrong text", ImageLibrary("IMGLIX x", 1, 1, {"one"}), "nil"},
        {"version 2", ImageLibrary("IMGLIB x", 2, 1, {"one"}), "nil"},
        {"short header", QByteArray("IMGLIB x\x01", 9), "nil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("lib", c.file);
        EXPECT_EQ(Call(RdImgLib, FxArgs().Str(Path("lib"))), c.result);
        EXPECT_EQ(fake().printed, "");
    }
    EXPECT_EQ(Call(RdImgLib, FxArgs().Str(Path("missing"))), "nil");
}

TEST_F(TolvaneFilesTest, ProfileStringsAreWrittenAndReadWhole) {
    const std::string ini = Path("x.ini");
    EXPECT_EQ(Call(HVQ_WriteProfileString, FxArgs().Str("S").Str("K").Str("V").Str(ini)), "\"V\"");
    EXPECT_EQ(Call(HVQ_GetProfileString, FxArgs().Str("S").Str("K").Str(ini)), "\"V\"");
    EXPECT_EQ(Call(HVQ_GetProfileString, FxArgs().Str("S").Str("missing").Str(ini)), "\"\"");
    const std::string longValue(700, 'v');
    EXPECT_EQ(Call(HVQ_WriteProfileString, FxArgs().Str("S").Str("L").Str(longValue).Str(ini)),
              Quoted(longValue));
    EXPECT_EQ(Call(HVQ_GetProfileString, FxArgs().Str("S").Str("L").Str(ini)), Quoted(longValue))
        << "not cut";
    struct Case {
        int (*function)();
        FxArgs args;
        const char* printed;
    };
    // The first argument that is missing or of the wrong type decides the message, and a call
    // without arguments has a text of its own. Error texts are not switched on here.
    const Case cases[] = {
        {HVQ_GetProfileString, FxArgs(), "Three parameters required.\n"},
        {HVQ_GetProfileString, FxArgs().Short(1), "The first parameter is not a string."},
        {HVQ_GetProfileString, FxArgs().Str("S"), "The second parameter is missing."},
        {HVQ_GetProfileString, FxArgs().Str("S").Short(1), "The second parameter is not a string."},
        {HVQ_GetProfileString, FxArgs().Str("S").Str("K"), "The third parameter is missing."},
        {HVQ_GetProfileString, FxArgs().Str("S").Str("K").Short(1), "The third parameter is not a string."},
        {HVQ_WriteProfileString, FxArgs(), "Four parameters required.\n"},
        {HVQ_WriteProfileString, FxArgs().Str("S").Str("K").Str("V"), "The fourth parameter is missing."},
        {HVQ_WriteProfileString, FxArgs().Str("S").Str("K").Str("V").Short(1),
         "The fourth parameter is not a string."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Call(c.function, c.args), "nil");
        EXPECT_EQ(fake().printed, c.printed);
    }
}

TEST_F(TolvaneFilesTest, AttributesInfoAndTheCurrentFolder) {
    Write("a", "12345");
    EXPECT_EQ(Call(FileGetAttrib, FxArgs().Str(Path("a"))), "128");
    EXPECT_EQ(Call(FileGetAttrib, FxArgs().Str(m_folder.path().toStdString())), "16");
    EXPECT_EQ(Call(FileGetAttrib, FxArgs().Str(Path("none"))), "nil");
    EXPECT_EQ(Call(FileGetAttrib, FxArgs().Short(1)), "") << "no result for a wrong type";
    EXPECT_EQ(fake().printed, "\nError: Wrong argument in calling (fx_FileGetAttrib \"path\")!");

    const std::string info = Call(FileGetInfo, FxArgs().Str(Path("a")));
    // Just the frame is compared: the attribute 128 in front, the size pair with the 5 bytes of
    // 12345 at the end, and five opening parentheses in all. What stands between is not spelled
    // out.
    EXPECT_EQ(info.rfind("(128 (", 0), 0u) << info;
    EXPECT_NE(info.find(") (0 . 5))"), std::string::npos) << info;
    EXPECT_EQ(std::count(info.begin(), info.end(), '('), 5) << info;
    EXPECT_EQ(Call(FileGetInfo), "nil");
    EXPECT_EQ(fake().printed, "\nError: Missing argument calling (Fx_FileGetInfo \"path\")!");

    // The current folder belongs to the whole process, so it is saved here and put back below;
    // otherwise later tests would run in a folder that is deleted with this fixture. With a null
    // buffer getcwd allocates the text, hence the free.
    char* before = getcwd(nullptr, 0);
    EXPECT_EQ(Call(SetCurWorkDir, FxArgs().Str(m_folder.path().toStdString())),
              Quoted(m_folder.path().toStdString()));
    EXPECT_EQ(Call(GetCurWorkDir), Quoted(m_folder.path().toStdString()));
    EXPECT_EQ(Call(SetCurWorkDir, FxArgs().Str(Path("none"))), "nil");
    ASSERT_EQ(chdir(before), 0);
    free(before);
}

TEST_F(TolvaneFilesTest, GetDirOpensThePickerOnTheFolderAndGivesTheChoice) {
    std::vector<FxFolderPickerRequest> asked;
    QString answer = QString::fromStdString(Path("chosen"));
    // The runner refers to the two locals above, so changing answer steers the later calls, and
    // the runner has to be removed before the test returns.
    FxSetFolderPickerRunner([&](const FxFolderPickerRequest& request) {
        asked.push_back(request);
        return answer;
    });
    EXPECT_EQ(Call(GetDir, FxArgs().Str("/start").Str("Pick one")), Quoted(Path("chosen")));
    EXPECT_EQ(Call(GetDir), Quoted(Path("chosen")));
    EXPECT_EQ(Call(GetDir, FxArgs().Short(1).Str("Title only")), Quoted(Path("chosen")));
    // A path longer than the 512 bytes of a fixed buffer comes back whole.
    answer = QString::fromStdString(Path(std::string(600, 'd')));
    EXPECT_EQ(Call(GetDir), Quoted(Path(std::string(600, 'd'))));
    // A null string from the runner stands for a cancelled picker.
    answer = QString();
    EXPECT_EQ(Call(GetDir, FxArgs().Str("/start")), "nil") << "cancelled";
    FxSetFolderPickerRunner(nullptr);

    ASSERT_EQ(asked.size(), 5u);
    EXPECT_EQ(asked[0].folder, "/start");
    EXPECT_EQ(asked[0].title, "Pick one");
    EXPECT_EQ(asked[1].folder, "") << "no callback without a folder";
    EXPECT_EQ(asked[1].title, "");
    EXPECT_EQ(asked[2].folder, "");
    EXPECT_EQ(asked[2].title, "Title only");
}
