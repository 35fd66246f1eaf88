// Starts the real program offscreen in a private home whose default profile was prepared outside
// the program, and checks what its host variables look like in the profile file after it exits.
#include "FxVariableTable.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

const QString kProgram = QStringLiteral(FX_BIN_DIR "/TARVEKQT");
// The default profile's file in the program's application-data folder.
const QString kProfileFile = QStringLiteral("data/Tarvek/TARVEKQT/Profiles/Default/profile.xml");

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

// Key to value of one group of a settings file.
QMap<QString, QString> ReadGroup(const QString& path, const QString& group) {
    QMap<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    QXmlStreamReader xml(&file);
    QString current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("group"))
            current = xml.attributes().value("name").toString();
        else if (xml.name() == QLatin1String("setting") && current == group)
            keys.insert(xml.attributes().value("name").toString(),
                        xml.attributes().value("value").toString());
    }
    return keys;
}

struct ProfileRun {
    bool finished = false;
    int exitCode = -1;
    QMap<QString, QString> variables;
};

// Runs the program once under the locale, quitting after start-up, from a prepared profile.
ProfileRun RunWithPreparedProfile(const char* locale) {
    ProfileRun run;
    QTemporaryDir home;
    QDir(home.path()).mkpath("runtime");
    QFile::setPermissions(home.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString profile = home.filePath(kProfileFile);
    QDir().mkpath(QFileInfo(profile).path());
    QFile seeded(profile);
    if (!seeded.open(QIODevice::WriteOnly))
        return run;
    seeded.write(kPreparedProfile);
    seeded.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CACHE_HOME", home.filePath("cache"));
    env.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
    env.insert("TARVEKQT_QUIT_AFTER_STARTUP", "1");
    env.insert("LC_ALL", locale);
    env.insert("LANG", locale);
    env.remove("TarvekArgs");
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(home.path());
    process.start(kProgram, {"-nologo"});
    if (!process.waitForStarted(10000))
        return run;
    run.finished = process.waitForFinished(60000);
    if (!run.finished)
        process.kill();
    run.exitCode = process.exitCode();
    run.variables = ReadGroup(profile, "variables");
    return run;
}

} // namespace

TEST(HostVariablesEndToEnd, FirstRunPicksTheLocaleTemplateAndTheExitSavesEveryVariable) {
    const struct {
        const char* locale;
        const char* qxtemplate;
    } cases[] = {{"en_US.UTF-8", "standard.dwt"}, {"de_DE.UTF-8", "standardiso.dwt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const ProfileRun run = RunWithPreparedProfile(c.locale);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0);
        const QMap<QString, QString>& saved = run.variables;
        EXPECT_EQ(saved.value("QXTEMPLATE"), c.qxtemplate);
        EXPECT_EQ(saved.value("PICKBOX"), "7");
        EXPECT_EQ(saved.value("APERTURE"), "100"); // taken as stored, outside its setter's range
        EXPECT_EQ(saved.value("RETIREDVARIABLE"), "kept");
        EXPECT_FALSE(saved.contains("firstrun"));
#define FX_CHECK_KEY(ID, NAME, Type, DEFAULT, LOAD, ...)                                                     \
    EXPECT_EQ(saved.contains(#NAME), std::string(#LOAD) != "Fixed") << #NAME;
        FX_SYSVARS_HOST_SERVICES(FX_CHECK_KEY)
#undef FX_CHECK_KEY
    }
}
