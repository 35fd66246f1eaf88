// Start-up switch parsing over the argument forms users and scripts pass.
#include "CFxStartupSwitches.h"
#include "CFxSystemServicesImpl.h"
#include "FxWorkingDirectory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs the start-up switch parser over argument lists and checks what it stores, what it reports
// and when it looks files up. Parse puts a program path in front, as on a real command line, and
// returns the parsed object, whose getters the tests then question. Lookups go through the global
// system services, for which the fixture holds a fake with a replaceable answer, a call count and
// a record of boxes. Each test decides when to install that fake, because a drawing name is
// resolved only when it is asked for with services present.
CFxStartupSwitches Parse(QStringList args) {
    args.prepend(QStringLiteral("/opt/tarvek/TARVEKQT"));
    int argc = args.size();
    return CFxStartupSwitches(argc, nullptr, args);
}

// The check takes a non-const reference because asking for a file name can change the object: the
// first question with services present resolves the name and keeps the result.
struct SwitchCase {
    const char* what;
    QStringList args;
    std::function<void(CFxStartupSwitches&)> check;
};

// System services that find what `found` maps and record their message boxes.
class FakeServices : public CFxSystemServicesImpl {
public:
    // By default a name is found as itself, so the table sees drawing names as typed. An empty
    // string from a replacement means not found.
    std::function<QString(const QString&)> found = [](const QString& name) { return name; };
    QStringList boxes;
    // Tells a remembered answer from a second search, which would return the same text.
    int lookups = 0;

    CFxString FindFile(const CFxString& name, bool, OdDbDatabase*, int) override {
        ++lookups;
        return found(name.toQString());
    }
    // Joins caption and text into one string, such as "Error: Cannot find drawing lost.dwg.", and
    // returns at once, so no test waits for a person.
    int MessageBox(const CFxString& text, const CFxString& caption, int) override {
        boxes << caption.toQString() + ": " + text.toQString();
        return 1;
    }
};

class StartupSwitches : public ::testing::Test {
protected:
    // The global pointer refers to a member of this fixture, so it is cleared before the fixture
    // is destroyed; gtest runs this after a failed ASSERT too.
    void TearDown() override { SetFxSystemServices(nullptr); }
    FakeServices services;
};

} // namespace

TEST_F(StartupSwitches, SwitchTable) {
    SetFxSystemServices(&services);
    const SwitchCase cases[] = {
        {"no arguments: defaults",
         {},
         [](CFxStartupSwitches& s) {
             EXPECT_FALSE(s.IsNoLogo());
             EXPECT_TRUE(s.IsIgnoreAllAsserts());
             EXPECT_TRUE(s.GetDrawingFile().isEmpty());
             EXPECT_TRUE(s.GetErrors().isEmpty());
         }},
        {"slash and capitals", {"/NOLOGO"}, [](CFxStartupSwitches& s) { EXPECT_TRUE(s.IsNoLogo()); }},
        {"minus and small letters", {"-nologo"}, [](CFxStartupSwitches& s) { EXPECT_TRUE(s.IsNoLogo()); }},
        {"later plain argument wins",
         {"a.dwg", "b.dwg"},
         [](CFxStartupSwitches& s) { EXPECT_EQ(s.GetDrawingFile(), "b.dwg"); }},
        {"switch as value is refused, value comes next",
         {"/p", "/i", "Work"},
         [](CFxStartupSwitches& s) {
             // /p is still waiting for its value when /i arrives. /i is refused without setting
             // its flag, and /p goes on waiting, so Work becomes the profile and not the drawing.
             EXPECT_EQ(s.GetProfileName(), "Work");
             EXPECT_FALSE(s.IsIconic());
             EXPECT_EQ(s.GetErrors(), QStringList{"Invalid arguments for parameter /i"});
         }},
        {"pending switch at the end is dropped, saying so",
         {"-p"},
         [](CFxStartupSwitches& s) {
             EXPECT_TRUE(s.GetProfileName().isEmpty());
             EXPECT_TRUE(s.GetDrawingFile().isEmpty());
             // The message quotes the switch as typed, prefix and case included.
             EXPECT_EQ(s.GetErrors(), QStringList{"The start-up switch -p has no value: it is ignored."});
             // Only a script switch without a value refuses the start; a missing profile is just
             // an entry in the error list.
             EXPECT_TRUE(s.GetScriptRefusal().isEmpty());
         }},
        {"an empty value is kept and said",
         {"/P", ""},
         [](CFxStartupSwitches& s) {
             EXPECT_TRUE(s.GetProfileName().isEmpty());
             EXPECT_EQ(s.GetErrors(), QStringList{"The start-up switch /P is given an empty value."});
         }},
        {"a script switch at the end refuses the start",
         {"plan.dwg", "/m"},
         [](CFxStartupSwitches& s) {
             EXPECT_FALSE(s.HasScriptFile());
             EXPECT_EQ(s.GetScriptRefusal(), "The start-up switch /m names no script: nothing was run.");
         }},
        {"an empty script refuses the start",
         {"-b", "", "/nologo"},
         [](CFxStartupSwitches& s) {
             // The empty string is used up as the value of -b, so /nologo after it is read as a
             // switch of its own.
             EXPECT_TRUE(s.IsNoLogo());
             EXPECT_EQ(s.GetScriptRefusal(),
                       "The start-up switch -b names a script with an empty name: nothing was run.");
         }},
        {"a second script refuses the start, naming both",
         {"/b", "one.scr", "/m", "two.scr"},
         [](CFxStartupSwitches& s) {
             // /b and /m are two spellings of one switch, both code 1, so mixing them still counts
             // as two scripts.
             EXPECT_EQ(s.GetScriptRefusal(), "The start-up switches name two scripts, one.scr and two.scr: a "
                                             "start runs one script, and nothing was run.");
         }},
        {"ia then sa shows asserts",
         {"/ia", "/sa"},
         [](CFxStartupSwitches& s) { EXPECT_FALSE(s.IsIgnoreAllAsserts()); }},
        {"sa then ia ignores asserts",
         {"/sa", "/ia"},
         [](CFxStartupSwitches& s) { EXPECT_TRUE(s.IsIgnoreAllAsserts()); }},
        {"unknown switch is a drawing name",
         {"/x", "-nologox"},
         [](CFxStartupSwitches& s) {
             // /x is taken as the drawing first, then the later plain argument replaces it.
             EXPECT_EQ(s.GetDrawingFile(), "-nologox");
             // A switch must match as a whole: -nologox does not count as -nologo with something
             // after it.
             EXPECT_FALSE(s.IsNoLogo());
         }},
        {"a bare prefix is a drawing name",
         {"/"},
         [](CFxStartupSwitches& s) { EXPECT_EQ(s.GetDrawingFile(), "/"); }},
        {"s splits at semicolons, repeated s replaces",
         {"/s", "x;y", "/s", "a;b;c"},
         [](CFxStartupSwitches& s) {
             // The second /s drops x and y instead of adding to them.
             EXPECT_EQ(s.GetS(), (QStringList{"a", "b", "c"}));
         }},
        {"d takes the next argument even when it looks odd",
         {"-d", "", "/embedding"},
         [](CFxStartupSwitches& s) {
             // Had the empty value been skipped, -d would still be pending when /embedding came,
             // and that switch would be refused.
             EXPECT_TRUE(s.GetDrawingFile().isEmpty());
             EXPECT_TRUE(s.IsEmbedding());
             EXPECT_EQ(s.GetErrors(), QStringList{"The start-up switch -d is given an empty value."});
         }},
        {"every value switch keeps its value",
         {"/t", "T", "/c", "C", "/v", "V", "/set", "SET", "/w", "W", "/pl", "PL", "/d", "D.dwg"},
         [](CFxStartupSwitches& s) {
             // Each switch gets a different text, so a value stored under the wrong switch shows
             // up.
             EXPECT_EQ(s.GetT(), "T");
             EXPECT_EQ(s.GetC(), "C");
             EXPECT_EQ(s.GetV(), "V");
             EXPECT_EQ(s.GetSet(), "SET");
             EXPECT_EQ(s.GetW(), "W");
             EXPECT_EQ(s.GetPl(), "PL");
             EXPECT_EQ(s.GetDrawingFile(), "D.dwg");
         }},
        {"every flag switch sets its flag",
         {"/r", "/nossm", "/i", "/embedding", "/perfmon", "/nologo"},
         [](CFxStartupSwitches& s) {
             EXPECT_TRUE(s.IsR());
             EXPECT_TRUE(s.IsNoSsm());
             EXPECT_TRUE(s.IsIconic());
             EXPECT_TRUE(s.IsEmbedding());
             EXPECT_TRUE(s.IsPerfMon());
             EXPECT_TRUE(s.IsNoLogo());
             // Flags take no value and leave nothing behind that could pass for a drawing name.
             EXPECT_TRUE(s.GetDrawingFile().isEmpty());
         }},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.what);
        CFxStartupSwitches switches = Parse(c.args);
        c.check(switches);
    }
}

// Pins the number of each switch name. b and m share code 1, so nineteen names give eighteen
// codes.
TEST_F(StartupSwitches, AllNineteenSwitchesHaveTheirCodes) {
    const std::pair<const char*, int> codes[] = {
        {"b", 1},      {"m", 1},  {"t", 2},     {"c", 3},          {"v", 4},       {"s", 5},   {"r", 6},
        {"nologo", 7}, {"p", 8},  {"nossm", 9}, {"set", 10},       {"w", 11},      {"pl", 12}, {"ia", 13},
        {"sa", 14},    {"d", 15}, {"i", 16},    {"embedding", 17}, {"perfmon", 18}};
    for (const auto& [name, code] : codes) {
        EXPECT_EQ(CFxStartupSwitches::ParseStartupSwitch(QString("-") + name), code) << name;
        EXPECT_EQ(CFxStartupSwitches::ParseStartupSwitch(QString("/") + QString(name).toUpper()), code)
            << name;
    }
    // Zero means "not a switch": without a slash or minus even a known name is a plain argument,
    // and empty text is accepted as input.
    EXPECT_EQ(CFxStartupSwitches::ParseStartupSwitch("nologo"), 0);
    EXPECT_EQ(CFxStartupSwitches::ParseStartupSwitch(""), 0);
}

TEST_F(StartupSwitches, ExistingDrawingSetsWorkingFolderAtOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("plan.dwg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A value set beforehand shows that construction really clears the path; an already empty one
    // would prove nothing.
    SetWorkingDirPath("unset");
    Parse({"missing.dwg"});
    EXPECT_TRUE(GetWorkingDirPath().isEmpty()); // construction clears it; a missing file keeps it clear
    Parse({path});
    // Comparing QDir objects compares the folders, not the spelling of their paths.
    EXPECT_EQ(QDir(GetWorkingDirPath()), QDir(dir.path()));
}

TEST_F(StartupSwitches, MissingDrawingIsReportedOnceThenEmpty) {
    services.found = [](const QString&) { return QString(); };
    // Parsed before any services are installed, so the name can only be stored here, not looked
    // up.
    CFxStartupSwitches switches = Parse({"lost.dwg"});
    // Before the system services exist the name stays as typed and is not marked.
    EXPECT_EQ(switches.GetDrawingFile(), "lost.dwg");
    EXPECT_EQ(services.lookups, 0);

    SetFxSystemServices(&services);
    // The first question with services present searches, shows the box and stores the empty
    // result; the second one finds nothing left to search for.
    EXPECT_EQ(switches.GetDrawingFile(), "");
    EXPECT_EQ(switches.GetDrawingFile(), "");
    EXPECT_EQ(services.boxes, QStringList{"Error: Cannot find drawing lost.dwg."});
}

// In a batch the script and the drawing that cannot be found keep their names, with no box that
// nobody answers: the batch says that it cannot read them and why.
TEST_F(StartupSwitches, ABatchsMissingScriptAndDrawingKeepTheirNames) {
    services.found = [](const QString&) { return QString(); };
    SetFxSystemServices(&services);
    CFxStartupSwitches switches = Parse({"lost.dwg", "/b", "lost.scr"});
    // The /b switch makes this a batch, so the failed lookup leaves the typed name in place. The
    // same drawing without a script becomes empty in the test before.
    EXPECT_EQ(switches.GetDrawingFile(), "lost.dwg");
    EXPECT_EQ(switches.GetDrawingFile(), "lost.dwg");
    EXPECT_EQ(switches.GetScriptFile(), "lost.scr");
    EXPECT_EQ(switches.GetScriptFile(), "lost.scr");
    EXPECT_TRUE(services.boxes.isEmpty()) << services.boxes.join('\n').toStdString();
}

TEST_F(StartupSwitches, FoundDrawingResolvesToFullPathOnce) {
    SetFxSystemServices(&services);
    services.found = [](const QString& name) { return "/drawings/" + name; };
    CFxStartupSwitches switches = Parse({"-d", "site.dwg"});
    // Resolving twice would show in the text as well: the second answer would be
    // /drawings//drawings/site.dwg.
    EXPECT_EQ(switches.GetDrawingFile(), "/drawings/site.dwg");
    EXPECT_EQ(switches.GetDrawingFile(), "/drawings/site.dwg");
    EXPECT_EQ(services.lookups, 1);
}

TEST_F(StartupSwitches, FilesNamedRelativeToTheCurrentFolderBecomeAbsolute) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A file called Work exists on purpose: as the value of /p it must stay as typed although a
    // file of that name is there.
    for (const char* name : {"plan.dwg", "setup.scr", "Work"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A folder with a drawing's name must not be taken for a drawing.
    QDir(dir.path()).mkdir("folder.dwg");
    // The current folder belongs to the whole process, so it is put back at the end, before the
    // temporary folder is removed.
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // The canonical path is used because the temporary folder may be reached through a symbolic
    // link, which the current folder's path has resolved.
    const QString abs = QDir(dir.path()).canonicalPath() + "/";
    const struct {
        const char* what;
        QStringList args;
        QStringList expected;
    } cases[] = {
        {"drawing, script and drawing switch",
         {"plan.dwg", "/b", "setup.scr", "-D", "plan.dwg"},
         {abs + "plan.dwg", "/b", abs + "setup.scr", "-D", abs + "plan.dwg"}},
        {"values that are no file names stay",
         {"/p", "Work", "-s", "plan.dwg"},
         {"/p", "Work", "-s", "plan.dwg"}},
        {"missing files, folders and absolute names stay",
         {"lost.dwg", "folder.dwg", abs + "plan.dwg"},
         {"lost.dwg", "folder.dwg", abs + "plan.dwg"}},
        {"a switch in a value's place keeps the value pending",
         {"-m", "/nologo", "setup.scr"},
         {"-m", "/nologo", abs + "setup.scr"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first entry is the program's name; it is passed through unchanged and is not treated
        // as a file.
        const QStringList result =
            CFxStartupSwitches::WithAbsoluteFileNames(QStringList{"TARVEKQT"} + c.args);
        EXPECT_EQ(result, QStringList{"TARVEKQT"} + c.expected);
    }
    QDir::setCurrent(saved);
}
