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

const QString kProfileFile = kFxDefaultProfileFile;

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
    QMap<QString, QString> ProfileVariables() const {
        return FxReadSettingsGroup(Path(kProfileFile), "variables");
    }

    // The test aid's report of every variable by name, on the drawing (or without one): name to
    // "rw value" or "ro value".
    QMap<QString, QString> Probe(const QStringList& drawings) const {
        const ProgramRun run = Start(QStringList{"-nologo"} + drawings,
                                     WithTestEvents(Environment(), {"probe sysvars", "quit"}));
        QMap<QString, QString> values;
        const QString prefix = QStringLiteral("TARVEKQT: probe sysvars: ");
        for (const QString& line : run.output.split('\n')) {
            if (!line.startsWith(prefix))
                continue;
            const QStringList fields = line.mid(prefix.size()).split('\t');
            values.insert(fields[0], fields.mid(1).join('\t'));
        }
        return values;
    }

    QString supportFolder, missingFolder, driversFolder, drawingsFolder;
};

} // namespace

// The variables as a script would type them: quoted, since a value may hold a blank.
QString SetLine(const QString& name, const QString& value) {
    return QStringLiteral("_SETVAR %1 \"%2\"").arg(name, value);
}

// Every writable variable set by name to the value it has, then a few real changes: the drawing's
// are saved with it, the program's land in the profile at exit and nothing else there changes; a
// read-only name is answered and the script goes on. The saved drawing then answers by name with
// the values set, and the variables that answer from the documents and the profile with the
// drawing's canonical folder, the existing support and driver folders and the document's number.
TEST(VariablesByNameEndToEnd, EveryWritableVariableSetByNameFromAScript) {
    const VariablesHome home;
    const ProgramRun made = home.StartScript("make.scr", {"_SAVEAS", home.Path("plan.dxf"), "_QUIT"}, {});
    ASSERT_TRUE(made.finished);
    ASSERT_TRUE(QFile::exists(home.Path("plan.dxf")));
    const QMap<QString, QString> before = home.Probe({"plan.dxf"});
    ASSERT_EQ(before.size(), 420);
    const QMap<QString, QString> profileBefore = home.ProfileVariables();
    ASSERT_FALSE(profileBefore.isEmpty());

    QStringList script;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (it.value().startsWith("rw\t"))
            script << SetLine(it.key(), it.value().mid(3));
    script << "PICKBOX 7"
           << "LWDISPSCALE 0.7"
           << "MODEMACRO hello"
           << "GRIDMODE 1"
           << "DBMOD"
           << "USERS1 done"
           << "_SAVEAS" << home.Path("out.dxf") << "_QUIT";
    const ProgramRun run = home.StartScript("all.scr", script, {"plan.dxf"});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(FxDxfHeaderValue(home.Path("out.dxf"), "$USERS1"), "done") << "no set stopped the script";
    EXPECT_EQ(ViewportValue(home.Path("out.dxf"), "*ACTIVE", 76), "1");

    const QMap<QString, QString> changed = {{"PICKBOX", "7"}, {"LWDISPSCALE", "0.7"}, {"MODEMACRO", "hello"}};
    QMap<QString, QString> profileAfter = home.ProfileVariables();
    for (auto it = changed.cbegin(); it != changed.cend(); ++it)
        EXPECT_EQ(profileAfter.value(it.key()), it.value()) << it.key().toStdString();
    for (auto it = profileBefore.cbegin(); it != profileBefore.cend(); ++it) {
        if (!changed.contains(it.key())) {
            EXPECT_EQ(profileAfter.value(it.key()), it.value()) << it.key().toStdString();
        }
    }

    const QMap<QString, QString> after = home.Probe({"out.dxf"});
    for (auto it = changed.cbegin(); it != changed.cend(); ++it)
        EXPECT_EQ(after.value(it.key()), "rw\t" + it.value()) << it.key().toStdString();
    EXPECT_EQ(after.value("GRIDMODE"), "rw\t1");
    const QString drawingFolder = QDir(home.Path()).canonicalPath() + "/";
    EXPECT_EQ(after.value("DWGPREFIX"), "ro\t" + drawingFolder);
    // The missing support folder gives the profile the default support folders behind the listed
    // ones; only folders that exist are named.
    const QString prefix = after.value("ACADPREFIX");
    EXPECT_TRUE(prefix.startsWith("ro\t" + home.supportFolder + ";")) << prefix.toStdString();
    EXPECT_TRUE(prefix.endsWith(";" + home.driversFolder)) << prefix.toStdString();
    EXPECT_TRUE(prefix.contains("/Support/;")) << prefix.toStdString();
    EXPECT_FALSE(prefix.contains(home.missingFolder)) << prefix.toStdString();
    EXPECT_EQ(after.value("ACTDB"), "ro\t0");
    EXPECT_TRUE(after.value("UNDOCTL").startsWith("ro\t"));
    EXPECT_TRUE(after.value("DIASTAT").startsWith("ro\t"));
}

// An untitled drawing's folder is the profile's first drawings folder, reached through a symbolic
// link and shown as its target.
TEST(VariablesByNameEndToEnd, UntitledDrawingFolderIsTheCanonicalDrawingsFolder) {
    const VariablesHome home;
    const QMap<QString, QString> values = home.Probe({});
    EXPECT_EQ(values.value("DWGPREFIX"), "ro\t" + QDir(home.Path("drawings-real")).canonicalPath() + "/");
}
