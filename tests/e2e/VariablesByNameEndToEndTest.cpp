// Starts the real program offscreen in a private home with a seeded profile and sets variables by
// name from a start-up script: what the drawing saved and what the profile kept afterwards.
#include "FxProgramHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringList>
#include <QTextStream>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

using ProgramRun = FxProgramHome::Run;

const QString kProfileFile = QStringLiteral("data/Tarvek/TARVEKQT/Profiles/Default/profile.xml");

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

// The group-code/value pairs of an ASCII DXF file.
QList<QPair<int, QString>> DxfPairs(const QString& path) {
    QList<QPair<int, QString>> pairs;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return pairs;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const int code = in.readLine().trimmed().toInt();
        if (in.atEnd())
            break;
        pairs.append({code, in.readLine().trimmed()});
    }
    return pairs;
}

// The value of a group code in the VPORT record of the name; empty when it is not there.
QString ViewportValue(const QString& path, const QString& name, int code) {
    const QList<QPair<int, QString>> pairs = DxfPairs(path);
    for (int i = 0; i < pairs.size(); ++i) {
        if (pairs[i] != qMakePair(0, QStringLiteral("VPORT")))
            continue;
        bool named = false;
        for (int j = i + 1; j < pairs.size() && pairs[j].first != 0; ++j) {
            if (pairs[j].first == 2)
                named = pairs[j].second.compare(name, Qt::CaseInsensitive) == 0;
            else if (named && pairs[j].first == code)
                return pairs[j].second;
        }
    }
    return QString();
}

// A home whose default profile names a drawings folder reached through a symbolic link, two
// support folders of which one is missing, and a drivers folder.
class VariablesHome : public FxProgramHome {
public:
    VariablesHome() {
        QDir home(Path());
        home.mkpath("drawings-real");
        home.mkpath("support");
        home.mkpath("drivers");
        QFile::link(Path("drawings-real"), Path("drawings"));
        supportFolder = Path("support") + "/";
        missingFolder = Path("gone") + "/";
        driversFolder = Path("drivers") + "/";
        drawingsFolder = Path("drawings") + "/";
        QDir().mkpath(QFileInfo(Path(kProfileFile)).path());
        Write(kProfileFile, QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<settings>
    <group name="files">
        <setting name="support_paths" type="QString" value="%1;%2"/>
        <setting name="drivers_path" type="QString" value="%3"/>
        <setting name="drawings_paths" type="QString" value="%4"/>
    </group>
</settings>
)")
                                .arg(supportFolder, missingFolder, driversFolder, drawingsFolder));
    }

    void Write(const QString& name, const QString& text) const {
        QFile file(Path(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text.toUtf8());
    }
    ProgramRun StartScript(const QString& script, const QStringList& lines,
                           const QStringList& drawings) const {
        Write(script, lines.join('\n') + '\n');
        return Start(QStringList{"-nologo", "/b", script} + drawings, Environment());
    }
    QMap<QString, QString> ProfileVariables() const { return ReadGroup(Path(kProfileFile), "variables"); }

    QString supportFolder, missingFolder, driversFolder, drawingsFolder;
};

} // namespace

// Typed sets change the running program's variables: the drawing's are saved with it, the
// program's land in the profile at exit and nothing else there changes; a read-only name is
// answered and the script goes on.
TEST(VariablesByNameEndToEnd, ScriptSetsSurviveInTheDrawingAndTheProfile) {
    const VariablesHome home;
    const ProgramRun made = home.StartScript("make.scr", {"_SAVEAS", home.Path("plan.dxf"), "_QUIT"}, {});
    ASSERT_TRUE(made.finished);
    ASSERT_TRUE(QFile::exists(home.Path("plan.dxf")));
    const QMap<QString, QString> before = home.ProfileVariables();
    ASSERT_FALSE(before.isEmpty());

    const ProgramRun run = home.StartScript("all.scr",
                                            {"_SETVAR PICKBOX 7", "LWDISPSCALE 0.7", "GRIDMODE 1", "DBMOD",
                                             "USERS1 done", "_SAVEAS", home.Path("out.dxf"), "_QUIT"},
                                            {"plan.dxf"});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(FxDxfHeaderValue(home.Path("out.dxf"), "$USERS1"), "done");
    EXPECT_EQ(ViewportValue(home.Path("out.dxf"), "*ACTIVE", 76), "1");

    QMap<QString, QString> after = home.ProfileVariables();
    EXPECT_EQ(after.value("PICKBOX"), "7");
    EXPECT_EQ(after.value("LWDISPSCALE").toDouble(), 0.7);
    QMap<QString, QString> expected = before;
    expected["PICKBOX"] = after.value("PICKBOX");
    expected["LWDISPSCALE"] = after.value("LWDISPSCALE");
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
}
