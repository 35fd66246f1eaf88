// Every start-up switch of the program's table (app/FxStartupSwitchRows.h), started in the real
// program with each kind of value a command line can give it: none (the switch comes last), an
// empty one, a file that is not there, a folder, a FIFO, and the switch given twice. Each start ends
// by itself with the status of its row and says what it made of the value; a switch added to the
// table fails here until its row is written.
#include "../../app/FxStartupSwitchRows.h"
#include "FxProgramHome.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>
#include <sys/stat.h>

namespace {

// What the program does with a switch's value.
enum class Kind {
    kScript,  // a batch's script: a start that cannot run it runs nothing and fails
    kDrawing, // the drawing to open
    kProfile, // the profile to start with
    kIgnored, // a value kept for compatibility and read by nothing
    kFlag,    // no value: what follows is a plain argument, a drawing
};

const std::map<std::string, Kind>& Kinds() {
    static const std::map<std::string, Kind> kinds = {
        {"b", Kind::kScript},    {"m", Kind::kScript},       {"d", Kind::kDrawing},    {"p", Kind::kProfile},
        {"t", Kind::kIgnored},   {"c", Kind::kIgnored},      {"v", Kind::kIgnored},    {"s", Kind::kIgnored},
        {"set", Kind::kIgnored}, {"w", Kind::kIgnored},      {"pl", Kind::kIgnored},   {"r", Kind::kFlag},
        {"nologo", Kind::kFlag}, {"nossm", Kind::kFlag},     {"ia", Kind::kFlag},      {"sa", Kind::kFlag},
        {"i", Kind::kFlag},      {"embedding", Kind::kFlag}, {"perfmon", Kind::kFlag},
    };
    return kinds;
}

// The switches of the program's table.
std::vector<const char*> SwitchNames() {
#define FX_SWITCH_NAME(NAME, CODE, TAKES_VALUE) NAME,
    return {FX_STARTUP_SWITCHES(FX_SWITCH_NAME)};
#undef FX_SWITCH_NAME
}

enum class Case { kNone, kEmpty, kMissing, kFolder, kFifo, kTwice };

const char* CaseName(Case c) {
    switch (c) {
    case Case::kNone:
        return "no value";
    case Case::kEmpty:
        return "empty";
    case Case::kMissing:
        return "missing file";
    case Case::kFolder:
        return "folder";
    case Case::kFifo:
        return "FIFO";
    case Case::kTwice:
        return "twice";
    }
    return "";
}

// What a start may say about a value it could not take; a row that expects nothing says none of it.
const QStringList kRefusalWords = {"start-up switch", "Cannot find drawing", "Unable to open file",
                                   "Cannot read script file", "named at the start"};

class SwitchHome : public FxProgramHome {
public:
    SwitchHome() {
        QDir(Path()).mkpath("work/folder.dxf");
        ::mkfifo(QFile::encodeName(Work("fifo.dxf")).constData(), 0600);
        // Scripts that would leave a mark if they ran, and two drawings.
        for (const char* name : {"one.scr", "two.scr"})
            Write(name, QStringLiteral("_SAVEAS\n%1\n_QUIT\n").arg(Work("ran.dxf")).toUtf8());
        for (const char* name : {"a.dxf", "b.dxf"})
            Write(name, "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
    }
    QString Work(const QString& name) const { return Path("work/" + name); }
    void Write(const QString& name, const QByteArray& bytes) const {
        QFile file(Work(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    }
};

struct Expected {
    QStringList arguments;
    int status = 0;
    QString said; // empty: nothing of kRefusalWords is said
};

Expected ExpectedOf(const QString& name, Kind kind, Case c, const SwitchHome& home) {
    const QString sw = "/" + name;
    Expected e;
    const QString value = kind == Kind::kScript ? "lost.scr" : "lost.dxf";
    switch (c) {
    case Case::kNone:
        e.arguments = QStringList{sw};
        break;
    case Case::kEmpty:
        e.arguments = QStringList{sw, ""};
        break;
    case Case::kMissing:
        e.arguments = QStringList{sw, value};
        break;
    case Case::kFolder:
        e.arguments = QStringList{sw, "folder.dxf"};
        break;
    case Case::kFifo:
        e.arguments = QStringList{sw, "fifo.dxf"};
        break;
    case Case::kTwice:
        e.arguments = kind == Kind::kFlag      ? QStringList{sw, sw}
                      : kind == Kind::kScript  ? QStringList{sw, "one.scr", sw, "two.scr"}
                      : kind == Kind::kDrawing ? QStringList{sw, "a.dxf", sw, "b.dxf"}
                      : kind == Kind::kProfile ? QStringList{sw, "Default", sw, "Default"}
                                               : QStringList{sw, "x", sw, "y"};
        break;
    }
    if (kind == Kind::kScript) {
        e.status = 1;
        const QString notRegular = QStringLiteral("Cannot read script file \"%1\": not a regular file.");
        switch (c) {
        case Case::kNone:
            e.said = QStringLiteral("The start-up switch %1 names no script: nothing was run.").arg(sw);
            break;
        case Case::kEmpty:
            e.said =
                QStringLiteral("The start-up switch %1 names a script with an empty name: nothing was run.")
                    .arg(sw);
            break;
        case Case::kMissing:
            e.said = "Cannot read script file \"lost.scr\": the file does not exist.";
            break;
        case Case::kFolder:
            e.said = notRegular.arg(home.Work("folder.dxf"));
            break;
        case Case::kFifo:
            e.said = notRegular.arg(home.Work("fifo.dxf"));
            break;
        case Case::kTwice:
            e.said =
                "The start-up switches name two scripts, one.scr and two.scr: a start runs one script, and "
                "nothing was run.";
            break;
        }
        return e;
    }
    if (kind != Kind::kFlag && c == Case::kNone)
        e.said = QStringLiteral("The start-up switch %1 has no value: it is ignored.").arg(sw);
    else if (kind != Kind::kFlag && c == Case::kEmpty)
        e.said = QStringLiteral("The start-up switch %1 is given an empty value.").arg(sw);
    else if (kind == Kind::kProfile && c != Case::kTwice)
        e.said = QStringLiteral("The profile \"%1\" named at the start (/p) was not found")
                     .arg(e.arguments.value(1));
    // A flag's "value" is a plain argument: the drawing to open.
    else if ((kind == Kind::kDrawing || kind == Kind::kFlag) && c == Case::kMissing)
        e.said = "Cannot find drawing lost.dxf.";
    else if ((kind == Kind::kDrawing || kind == Kind::kFlag) && c == Case::kFolder)
        e.said = "folder.dxf: it is a folder.";
    else if ((kind == Kind::kDrawing || kind == Kind::kFlag) && c == Case::kFifo)
        e.said = "fifo.dxf: it is not a regular file.";
    return e;
}

} // namespace

TEST(StartupSwitchesEndToEnd, EverySwitchWithEveryKindOfValueEndsWithItsStatusAndWords) {
    const SwitchHome home;
    const QStringList made = QDir(home.Path("work")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    int run = 0;
    for (const char* name : SwitchNames()) {
        const auto kind = Kinds().find(name);
        ASSERT_NE(kind, Kinds().end()) << "the switch /" << name << " has no row in this test";
        for (Case c : {Case::kNone, Case::kEmpty, Case::kMissing, Case::kFolder, Case::kFifo, Case::kTwice}) {
            const Expected e = ExpectedOf(name, kind->second, c, home);
            SCOPED_TRACE(
                QStringLiteral("/%1, %2: %3").arg(name, CaseName(c), e.arguments.join(' ')).toStdString());
            // A session the start leaves open shows its command window and quits.
            const QString shown = home.Path(QStringLiteral("shown-%1.txt").arg(++run));
            const FxProgramHome::Run ran =
                home.Start(QStringList{"-nologo"} + e.arguments,
                           home.WithTestEvents(home.Environment(), {"output " + shown, "quit"}), 60000,
                           home.Path("work"));
            ASSERT_TRUE(ran.finished) << "the start did not end: " << ran.errors.toStdString();
            QFile window(shown);
            const QString said =
                ran.errors + ran.output +
                (window.open(QIODevice::ReadOnly) ? QString::fromUtf8(window.readAll()) : "");
            EXPECT_EQ(ran.exitCode, e.status) << said.toStdString();
            if (e.said.isEmpty()) {
                for (const QString& word : kRefusalWords) {
                    EXPECT_FALSE(said.contains(word)) << said.toStdString();
                }
            } else {
                EXPECT_TRUE(said.contains(e.said)) << "expected: " << e.said.toStdString() << "\n"
                                                   << said.toStdString();
            }
            if (kind->second == Kind::kDrawing && c == Case::kTwice) {
                EXPECT_TRUE(ran.output.contains("active drawing b.dxf")) << ran.output.toStdString();
            }
            EXPECT_EQ(QDir(home.Path("work")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), made)
                << "a start wrote where it ran";
        }
    }
}
