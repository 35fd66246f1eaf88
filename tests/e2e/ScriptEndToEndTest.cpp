// Starts the real program offscreen with a start-up script and a drawing, and checks the drawings
// the script saved: the script goes on in the drawings it opens and after the one it closes.
#include "FxProgramHome.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

using ProgramRun = FxProgramHome::Run;

const QString kProfileFile = kFxDefaultProfileFile;

class ScriptHome : public FxProgramHome {
public:
    void Write(const QString& name, const QString& text) const {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toLatin1());
    }

    ProgramRun Start(const QStringList& arguments) const {
        return FxProgramHome::Start(QStringList{"-nologo"} + arguments, Environment());
    }

    // A drawing saved by the program itself, as the start of the runs below.
    void MakeDrawing(const QString& name) const {
        Write("make.scr", QStringLiteral("_SAVEAS\n%1\n_QUIT\n").arg(Path(name)));
        const ProgramRun run = Start({"/b", "make.scr"});
        ASSERT_TRUE(run.finished);
        ASSERT_TRUE(QFile::exists(Path(name)));
    }

    // The value of a header variable of a DXF drawing of the home; empty when it is not there.
    QString HeaderValue(const QString& drawing, const QString& variable) const {
        return FxDxfHeaderValue(Path(drawing), variable);
    }

    // The value of a host variable in the default profile's file; empty when it is not there.
    QString ProfileValue(const char* name) const {
        QFile file(Path(kProfileFile));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        const QRegularExpression setting(
            QStringLiteral(R"re(<setting name="%1" type="[^"]*" value="([^"]*)"/>)re")
                .arg(QLatin1String(name)));
        return setting.match(QString::fromUtf8(file.readAll())).captured(1);
    }

    QStringList UndoFiles() const {
        QStringList found;
        for (QDirIterator it(Path(), {"*.und", "*.UND"}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            found << it.next();
        return found;
    }

private:
    QTemporaryDir m_home;
};

} // namespace

TEST(ScriptEndToEnd, StartupScriptGoesOnInTheDrawingItOpens) {
    const ScriptHome home;
    home.MakeDrawing("plan.dxf");
    ASSERT_TRUE(QFile::copy(home.Path("plan.dxf"), home.Path("second.dxf")));
    home.Write("main.scr", QStringLiteral("; the main road\n"
                                          "_SETVAR\nUSERS1\nfirst\n"
                                          "LTSCALE\n2\n"
                                          "LTSCALE\n3\n"
                                          "U\nREDO\nU\n"
                                          "_SAVEAS\n%1\n"
                                          "_OPEN\n%2\n"
                                          "_SETVAR\nUSERS2\nsecond\n"
                                          "_QSAVE\n"
                                          "_QUIT\n")
                               .arg(home.Path("out.dxf"), home.Path("second.dxf")));
    const ProgramRun run = home.Start({"/b", "main.scr", "plan.dxf"});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(home.HeaderValue("out.dxf", "$USERS1"), "first");
    EXPECT_EQ(home.HeaderValue("out.dxf", "$LTSCALE").toDouble(), 2.0);
    EXPECT_EQ(home.HeaderValue("second.dxf", "$USERS2"), "second");
    EXPECT_EQ(home.HeaderValue("second.dxf", "$USERS1"), "");
    EXPECT_EQ(home.UndoFiles(), QStringList());
}

// After "_CLOSE" no drawing is left: the rest of the script runs without one, where a drawing's
// command does nothing while "_QUIT", which needs no drawing, still ends the program.
TEST(ScriptEndToEnd, ScriptGoesOnWithoutADrawingAfterClosingIt) {
    const ScriptHome home;
    home.MakeDrawing("plan.dxf");
    home.Write("close.scr", "_SETVAR\nUSERS1\nx\n_QSAVE\n_CLOSE\n_SETVAR\nUSERS1\ny\n_QSAVE\n_QUIT\n");
    const ProgramRun run = home.Start({"/b", "close.scr", "plan.dxf"});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(home.HeaderValue("plan.dxf", "$USERS1"), "x");
    EXPECT_EQ(home.UndoFiles(), QStringList());
}

// QUIT on a changed drawing asks whether to save it: a script answers on its next line, and a
// script that leaves the question unanswered gets its default, Yes.
TEST(ScriptEndToEnd, ScriptAnswersWhetherQuitSavesTheDrawing) {
    struct QuitCase {
        const char* name;
        const char* quit;  // the script's last lines
        const char* saved; // USERS1 of the drawing afterwards
    };
    const QuitCase cases[] = {
        {"no", "_QUIT\n_N\n", ""},
        {"yes", "_QUIT\n_Y\n", "x"},
        {"unanswered", "_QUIT\n", "x"},
    };
    for (const QuitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptHome home;
        home.MakeDrawing("plan.dxf");
        home.Write("quit.scr", QStringLiteral("_SETVAR\nUSERS1\nx\n") + QString::fromLatin1(c.quit));
        const ProgramRun run = home.Start({"/b", "quit.scr", "plan.dxf"});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(home.HeaderValue("plan.dxf", "$USERS1"), c.saved);
    }
}

// The shape of every batch script: open each drawing in turn, change it, save it and close it,
// then quit. The rest of the script follows whichever drawing is active, whatever opened, closed
// or switched it.
TEST(ScriptEndToEnd, BatchScriptEditsEveryDrawingItOpensAndQuits) {
    struct BatchCase {
        const char* name;
        const char* before;         // lines before the first drawing is opened
        const char* afterFirstOpen; // lines right after the first drawing is opened
        const char* planValue;      // what plan.dxf holds afterwards
    };
    const BatchCase cases[] = {
        {"plain", "", "", ""},
        {"start-up drawing closed first", "_CLOSE\n", "", ""},
        {"switching after an open", "",
         "_SETACTIVEDOCUMENT\n_NU\n0\n_SETVAR\nUSERS3\ndoneP\n_QSAVE\n"
         "_SETACTIVEDOCUMENT\n_NU\n1\n",
         "doneP"},
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptHome home;
        home.MakeDrawing("plan.dxf");
        QString script = QString::fromLatin1(c.before);
        for (const char* drawing : {"A", "B", "C"}) {
            ASSERT_TRUE(QFile::copy(home.Path("plan.dxf"), home.Path(QStringLiteral("%1.dxf").arg(drawing))));
            script += QStringLiteral("_OPEN\n%1\n").arg(home.Path(QStringLiteral("%1.dxf").arg(drawing)));
            if (QLatin1String(drawing) == QLatin1String("A"))
                script += QString::fromLatin1(c.afterFirstOpen);
            script += QStringLiteral("_SETVAR\nUSERS3\ndone%1\n_QSAVE\n_CLOSE\n").arg(drawing);
        }
        home.Write("batch.scr", script + "_QUIT\n");
        const ProgramRun run = home.Start({"/b", "batch.scr", "plan.dxf"});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(home.HeaderValue("A.dxf", "$USERS3"), "doneA");
        EXPECT_EQ(home.HeaderValue("B.dxf", "$USERS3"), "doneB");
        EXPECT_EQ(home.HeaderValue("C.dxf", "$USERS3"), "doneC");
        EXPECT_EQ(home.HeaderValue("plan.dxf", "$USERS3"), c.planValue);
    }
}

// A script saved by an older editor in Latin-1 (not UTF-8) is read as 8-bit text of the drawing's
// code page: the value it sets reaches the drawing as typed, with no replacement character.
TEST(ScriptEndToEnd, ALatinOneScriptIsReadInTheDrawingsCodePage) {
    const ScriptHome home;
    home.MakeDrawing("plan.dxf");
    home.Write("latin.scr", QStringLiteral("_SETVAR\nUSERS1\nGr\u00FC\u00DFe\n_QSAVE\n_QUIT\n"));
    const ProgramRun run = home.Start({"/b", "latin.scr", "plan.dxf"});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    QFile drawing(home.Path("plan.dxf"));
    ASSERT_TRUE(drawing.open(QIODevice::ReadOnly));
    const QByteArray bytes = drawing.readAll();
    // However the drawing file spells it: UTF-8, 8-bit text of its code page, or escapes.
    const QByteArray utf8 = QString::fromUtf16(u"Gr\u00FC\u00DFe").toUtf8();
    EXPECT_TRUE(bytes.contains(utf8) || bytes.contains(QString::fromUtf16(u"Gr\u00FC\u00DFe").toLatin1()) ||
                bytes.contains("Gr\\U+00FC\\U+00DFe"))
        << bytes.mid(bytes.indexOf("$USERS1"), 40).toStdString();
    EXPECT_FALSE(bytes.contains("\xEF\xBF\xBD")) << "a replacement character";
}

// A drawing that OPEN cannot open stops the script there, naming the file: what follows was meant
// for that drawing, not for the one the script had, which stays as it was.
TEST(ScriptEndToEnd, AFailedOpenStopsTheScript) {
    struct OpenCase {
        const char* name;
        const char* content; // written to the file unless null
    };
    const OpenCase cases[] = {
        {"missing.dxf", nullptr}, {"junk.dwg", "not a drawing\n"}, {"plan.txt", "text\n"}};
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptHome home;
        home.MakeDrawing("plan.dxf");
        if (c.content)
            home.Write(c.name, QString::fromLatin1(c.content));
        home.Write("open.scr", QStringLiteral("_OPEN\n%1\n_SETVAR\nUSERS2\nafter\n_QSAVE\n_QUIT\n")
                                   .arg(home.Path(QString::fromLatin1(c.name))));
        const ProgramRun run = home.Start({"/b", "open.scr", "plan.dxf"});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.errors.contains("open.scr stopped at its line 2: unable to open file " +
                                        home.Path(QString::fromLatin1(c.name))))
            << run.errors.toStdString();
        EXPECT_EQ(home.HeaderValue("plan.dxf", "$USERS2"), "");
    }
}

// A script with a line longer than the reader takes is refused where SCRIPT was typed, with the
// line's number and the limit; none of its lines runs, the drawing's own nor a piece of the long
// one.
TEST(ScriptEndToEnd, AnOverlongScriptLineIsRefusedWithItsNumber) {
    const ScriptHome home;
    home.Write("long.scr", "_SETVAR\nUSERS1\n" + QString(9000, QLatin1Char('x')) + "\n_LINE\n0,0\n1,1\n\n");
    const QStringList events =
        FxTypedEntries({"SETVAR", "FILEDIA", "0", "SCRIPT", home.Path("long.scr"), "(getvar \"USERS1\")"}) +
        QStringList{"output " + home.Path("output.txt"), "quit"};
    const ProgramRun run =
        home.FxProgramHome::Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    QFile output(home.Path("output.txt"));
    ASSERT_TRUE(output.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(output.readAll());
    EXPECT_TRUE(
        text.contains(QStringLiteral("Cannot read script file \"%1\": line 3 is longer than 8191 bytes.")
                          .arg(home.Path("long.scr"))))
        << text.toStdString();
    EXPECT_FALSE(text.contains("Unrecognized command")) << text.toStdString();
    EXPECT_FALSE(text.contains("xxxxxxxx")) << "no piece of the line was echoed";
    EXPECT_TRUE(text.contains("Command: (getvar \"USERS1\")\n\"\"")) << text.toStdString();
}

// A STARTUP LISP record seeded in the profile file is read at start-up and written back at exit,
// numbered afresh.
TEST(ScriptEndToEnd, StartupApplicationInTheProfileSurvivesARestart) {
    const ScriptHome home;
    const QString profile = home.Path(kFxDefaultProfileFile);
    QDir().mkpath(QFileInfo(profile).path());
    home.Write(kFxDefaultProfileFile,
               R"(<?xml version="1.0" encoding="UTF-8"?>
<settings>
    <group name="Applications">
        <group name="Item7">
            <setting name="Name" type="QString" value="/opt/tools/startup.lsp"/>
            <setting name="Type" type="QString" value="LISP"/>
            <setting name="Reasons" type="QString" value="STARTUP"/>
            <setting name="File" type="QString" value="/opt/tools/startup.lsp"/>
        </group>
    </group>
</settings>
)");
    home.Write("quit.scr", "_QUIT\n");
    for (int start = 0; start < 2; ++start) {
        const ProgramRun run = home.Start({"/b", "quit.scr"});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0);
    }
    QFile file(profile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(R"(<group name="Item1">)"));
    EXPECT_FALSE(text.contains(R"(<group name="Item7">)"));
    EXPECT_TRUE(text.contains(R"(value="/opt/tools/startup.lsp")"));
    EXPECT_TRUE(text.contains(R"(<setting name="Reasons" type="QString" value="STARTUP"/>)"));
}

// Registry variables typed by name in a script: a change is recorded in the drawing and U takes it
// back, a value outside the variable's range is ignored, and the exit saves them to the profile.
TEST(ScriptEndToEnd, RegistryVariablesSetByNameReachTheProfile) {
    const ScriptHome home;
    home.MakeDrawing("plan.dxf");
    home.Write("vars.scr", "PICKBOX\n7\nPICKBOX\n10\nU\nPICKBOX\n60\nLWDEFAULT\n211\nFONTALT\ntxt.shx\n"
                           "_QSAVE\n_QUIT\n");
    const ProgramRun run = home.Start({"/b", "vars.scr", "plan.dxf"});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    QFile file(home.Path(kFxDefaultProfileFile));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const auto saved = [&](const char* name) {
        const QRegularExpression setting(
            QStringLiteral(R"re(<setting name="%1" type="[^"]*" value="([^"]*)"/>)re")
                .arg(QLatin1String(name)));
        return setting.match(text).captured(1);
    };
    EXPECT_EQ(saved("PICKBOX"), "7");
    EXPECT_EQ(saved("LWDEFAULT"), "211");
    EXPECT_EQ(saved("FONTALT"), "txt.shx");
}

// Every way into a registry variable meets its rule: a value the profile holds outside the rule is
// refused on load, and values typed by name outside the rule change nothing.
TEST(ScriptEndToEnd, RegistryVariablesAcceptOnlyTheirOwnValues) {
    const ScriptHome home;
    home.MakeDrawing("plan.dxf");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(home.Path(kProfileFile)).path()));
    home.Write(kProfileFile, R"(<?xml version="1.0" encoding="UTF-8"?>
<settings>
    <group name="variables">
        <setting name="GRIPHOT" type="int" value="0"/>
    </group>
</settings>
)");
    home.Write("vars.scr", "GRIPSIZE\n255\nGRIPSIZE\n0\nGRIPCOLOR\n256\nXFADECTL\n91\nLWDISPSCALE\n0.09\n"
                           "OSMODE\n-1\n_QSAVE\n_QUIT\n");
    const ProgramRun run = home.Start({"/b", "vars.scr", "plan.dxf"});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(home.ProfileValue("GRIPHOT"), "1");
    EXPECT_EQ(home.ProfileValue("GRIPSIZE"), "255");
    EXPECT_EQ(home.ProfileValue("GRIPCOLOR"), "160");
    EXPECT_EQ(home.ProfileValue("XFADECTL"), "50");
    EXPECT_EQ(home.ProfileValue("LWDISPSCALE"), "0.55");
    EXPECT_EQ(home.ProfileValue("OSMODE"), "37");
}
