// Starts the real program offscreen with the test extension and reaches the extension API's
// toolbar, menu-request, support-folder and modeless-dialog calls from typed LISP: a partial
// customization file loads and shows its toolbar, which docks, moves into the Tool Matrix and is
// removed again (gone at the next start); a support folder added is kept in the profile; a
// registered modeless dialog takes Tab and Escape before any of its widgets sees them.
#include "FxMenuFileRuns.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const QString kProbe = QFileInfo(QStringLiteral(FX_KVTPROBE)).absoluteFilePath();
const QString kAppData = QStringLiteral("config/TARVEKQT/1.0.0/");

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void WriteText(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
}

const char* const kProbeGroup = R"(<ui><group name="PROBE" id="{probe}">
<definitions><definition id="ID_ProbeLine" name="Line" command="^C^C_LINE"/></definitions>
<toolbars><toolbar UID="TB_Probe" name="ProbeTools" orientation="4">
<toolbar name="Line" definition_ref="ID_ProbeLine"/></toolbar></toolbars>
</group></ui>
)";

} // namespace

TEST(ExtensionToolbarsEndToEnd, ToolbarsMenuRequestsSupportFoldersAndModelessDialogsFromLisp) {
    const FxProgramHome home;
    QDir().mkpath(home.Path("dwgs"));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(FX_SOURCE_DIR "/tests/e2e/data/house.dxf"), home.Path("dwgs/house.dxf")));
    WriteText(home.Path("probe.xml"), QString::fromUtf8(kProbeGroup));
    ASSERT_TRUE(FxSeedStartupApplication(home, kProbe, "DLL"));
    const QString folder = home.Path("p");
    const QStringList typed = {
        "(kvtloadgroup \"probe.xml\")",        "(kvtdock \"probetools\" 1)",
        "(kvtdock \"ProbeTools\" 5)",          "(kvttbdock \"ProbeTools\")",
        "(kvtmenucmd \"M=$(getvar,clayer)\")", "(kvtmenucmd \"\")",
        "(kvtaddpath \"" + folder + "/\")",    "(kvtaddpath \"" + folder + "\")",
    };
    const QStringList open = {"SETVAR", "FILEDIA", "0", "OPEN", home.Path("dwgs/house.dxf")};
    QStringList events = FxTypedEntries(open + typed.mid(0, 1));
    events << "probe toolbars";
    events << FxTypedEntries(typed.mid(1, 1)) << "probe toolbars";
    events << FxTypedEntries(typed.mid(2));
    // The dialog takes Tab (the focus moves on) and Escape (it closes) before its widgets do.
    events << FxTypedEntries({"KVTDLG"}) << "probe focus"
           << "key Tab"
           << "probe focus"
           << "key Escape";
    const QStringList after = {"(kvtdlgkeys)", "(kvtremovetb \"ProbeTools\")", "(kvttbdock \"ProbeTools\")"};
    events << FxTypedEntries(after) << "probe toolbars"
           << "output " + home.Path("output.txt") << "quit";
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0);

    const QStringList lines = ReadText(home.Path("output.txt")).split(QLatin1Char('\n'));
    const QString text = lines.join('\n');
    // The answer shown after the n-th time the entry was typed.
    const auto answer = [&lines](const QString& entry, int nth = 1) {
        int at = -1;
        for (int i = 0; i < nth; ++i)
            at = lines.indexOf("Command: " + entry, at + 1);
        return at >= 0 && at + 1 < lines.size() ? lines[at + 1] : QStringLiteral("(not typed)");
    };
    EXPECT_EQ(answer(typed[0]), "5100") << text.toStdString();
    EXPECT_EQ(answer(typed[1]), "5100") << text.toStdString();
    EXPECT_EQ(answer(typed[2]), "5100") << text.toStdString();
    EXPECT_EQ(answer(typed[3]), "5") << text.toStdString();
    EXPECT_EQ(answer(typed[4]), "5100") << text.toStdString();
    EXPECT_EQ(answer(typed[5]), "-5001") << text.toStdString();
    EXPECT_EQ(answer(typed[6]), "5100") << text.toStdString();
    EXPECT_EQ(answer(typed[7]), "-5001") << "already listed\n" << text.toStdString();
    EXPECT_TRUE(text.contains("KVTDLG 5100")) << text.toStdString();
    EXPECT_EQ(answer(after[0]), "0") << "no key reached the dialog's widgets\n" << text.toStdString();
    EXPECT_EQ(answer(after[1]), "5100") << text.toStdString();
    EXPECT_EQ(answer(after[2], 2), "-5001") << "removed\n" << text.toStdString();

    const QStringList toolbars = FxProbed(run, "toolbars");
    const QString output = run.output;
    EXPECT_TRUE(toolbars.filter("toolbar {probe}_TB_Probe title ProbeTools area top visible 1").size() == 1)
        << output.toStdString();
    EXPECT_TRUE(toolbars.filter("toolbar {probe}_TB_Probe title ProbeTools area left visible 1").size() == 1)
        << output.toStdString();
    EXPECT_EQ(FxProbed(run, "focus"), (QStringList{"focus QLineEdit first", "focus QLineEdit second"}))
        << output.toStdString();

    // The profile keeps the folder; the main customization file no longer lists the probe group.
    const QString profile = ReadText(home.Path(kFxDefaultProfileFile));
    EXPECT_TRUE(profile.contains(";" + folder + "\"/>")) << profile.toStdString();
    EXPECT_FALSE(ReadText(home.Path(kAppData + "UI/tarvekqt.xml")).contains("probe.xml"));

    const FxProgramHome::Run again =
        home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), {"probe toolbars", "quit"}));
    ASSERT_TRUE(again.finished) << again.output.toStdString();
    EXPECT_FALSE(again.output.contains("ProbeTools")) << again.output.toStdString();
}
