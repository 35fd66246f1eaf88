// Starts the real program offscreen in a private home whose default profile was prepared outside
// the program, and checks what its host variables look like in the profile file after it exits.
#include "FxProgramHome.h"
#include "FxVariableTable.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// The default profile's file in the program's application-data folder.
const QString kProfileFile = kFxDefaultProfileFile;

const char kPreparedProfile[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<settings>
    <group name="variables">
        <setting name="firstrun" type="QString" value=""/>
        <setting name="PICKBOX" type="int" value="7"/>
        <setting name="APERTURE" type="int" value="100"/>
        <setting name="RETIREDVARIABLE" type="QString" value="kept"/>
    </group>
</settings>
)";

struct ProfileRun {
    bool finished = false;
    int exitCode = -1;
    QMap<QString, QString> variables;
    QString output;
};

// A private home whose default profile holds the prepared first-run file.
class PreparedHome : public FxProgramHome {
public:
    explicit PreparedHome(const char* profile = kPreparedProfile) {
        QDir().mkpath(QFileInfo(ProfilePath()).path());
        QFile seeded(ProfilePath());
        if (seeded.open(QIODevice::WriteOnly))
            seeded.write(profile);
    }
    QString ProfilePath() const { return Path(kProfileFile); }

    // Runs the program once under the locale, quitting after start-up.
    ProfileRun Run(const char* locale) const {
        QProcessEnvironment env = WithTestEvents(Environment(), {"quit"});
        env.insert("LC_ALL", locale);
        env.insert("LANG", locale);
        const FxProgramHome::Run started = Start({"-nologo"}, env);
        ProfileRun run;
        run.finished = started.finished;
        run.exitCode = started.exitCode;
        run.output = started.output;
        run.variables = FxReadSettingsGroup(ProfilePath(), "variables");
        return run;
    }
};

} // namespace

TEST(HostVariablesEndToEnd, FirstRunPicksTheLocaleTemplateAndTheExitSavesEveryVariable) {
    const struct {
        const char* locale;
        const char* qxtemplate;
    } cases[] = {{"en_US.UTF-8", "standard.dwt"}, {"de_DE.UTF-8", "standardiso.dwt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const PreparedHome home;
        const ProfileRun run = home.Run(c.locale);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0);
        const QMap<QString, QString>& saved = run.variables;
        EXPECT_EQ(saved.value("QXTEMPLATE"), c.qxtemplate);
        EXPECT_EQ(saved.value("PICKBOX"), "7");
        // Outside the range SETVAR takes (1 to 50): damage of the file, and without a good copy the
        // default serves.
        EXPECT_EQ(saved.value("APERTURE"), "10");
        EXPECT_EQ(saved.value("RETIREDVARIABLE"), "kept");
        EXPECT_FALSE(saved.contains("firstrun"));
#define FX_CHECK_KEY(ID, NAME, Type, DEFAULT, LOAD, ...)                                                     \
    EXPECT_EQ(saved.contains(#NAME), std::string(#LOAD) != "Fixed") << #NAME;
        FX_SYSVARS_HOST_SERVICES(FX_CHECK_KEY)
#undef FX_CHECK_KEY
    }
}

// Without the marker the second start keeps the saved template whatever the locale, and every
// value the first start saved.
TEST(HostVariablesEndToEnd, ValuesSurviveARestart) {
    const PreparedHome home;
    const ProfileRun first = home.Run("en_US.UTF-8");
    ASSERT_TRUE(first.finished);
    const ProfileRun second = home.Run("de_DE.UTF-8");
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.variables.value("QXTEMPLATE"), "standard.dwt");
    EXPECT_EQ(second.variables, first.variables);
}

// The status bar shows its toggles with MODEL while the sheet tabs show, and the Model and Sheet
// buttons in MODEL's place when the profile hides the tabs.
TEST(StatusBarEndToEnd, TheProfileChoosesBetweenModelAndTheLayoutButtons) {
    const char hiddenTabs[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<settings>
    <group name="preferences_display">
        <setting name="DisplayLayoutTabs" type="int" value="0"/>
    </group>
</settings>
)";
    const struct {
        const char* profile;
        const char* line;
    } cases[] = {
        {kPreparedProfile, "TARVEKQT: status bar SNAP GRID ORTHO POLAR ESNAP ETRACK LWT MODEL\n"},
        {hiddenTabs, "TARVEKQT: status bar SNAP GRID ORTHO POLAR ESNAP ETRACK LWT Model Sheet\n"},
    };
    for (const auto& c : cases) {
        const PreparedHome home(c.profile);
        const ProfileRun run = home.Run("en_US.UTF-8");
        ASSERT_TRUE(run.finished);
        EXPECT_TRUE(run.output.contains(c.line)) << run.output.toStdString();
    }
}

// Host variables typed by name in a start-up script: accepted values reach the saved profile,
// refused ones leave it, and a read-only variable says so in the command window.
TEST(HostVariablesEndToEnd, AScriptSetsHostVariablesByName) {
    const char seeded[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<settings>
    <group name="variables">
        <setting name="OSOPTIONS" type="int" value="3"/>
        <setting name="ZOOMFACTOR" type="int" value="50"/>
    </group>
</settings>
)";
    const PreparedHome home(seeded);
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(FX_SOURCE_DIR "/tests/e2e/data/house.dxf"), home.Path("plan.dxf")));
    QFile script(home.Path("vars.scr"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // A read-only variable asks for no value: the script ends with it, and the test aid quits.
    script.write("APERTURE 12\nSELECTBOX 7\nSELECTBOX 65543\nOSNAPHATCH 1\nRE-INIT 16\nZOOMFACTOR 101\n"
                 "ACADVER\n");
    script.close();
    const QString output = home.Path("output.txt");
    const FxProgramHome::Run run =
        home.Start({"-nologo", "/b", "vars.scr", "plan.dxf"},
                   home.WithTestEvents(home.Environment(), {"output " + output, "quit"}));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    const QMap<QString, QString> saved = FxReadSettingsGroup(home.ProfilePath(), "variables");
    EXPECT_EQ(saved.value("APERTURE"), "12");
    EXPECT_EQ(saved.value("PICKBOX"), "7");
    EXPECT_EQ(saved.value("OSOPTIONS"), "2");
    EXPECT_EQ(saved.value("RE_INIT"), "16");
    EXPECT_EQ(saved.value("ZOOMFACTOR"), "50");
    QFile shown(output);
    ASSERT_TRUE(shown.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(shown.readAll());
    EXPECT_TRUE(text.contains(QRegularExpression("\\nACADVER = \"[^\"]+\" \\(read only\\)\\n")))
        << text.toStdString();
}
