// A private home for runs of the real program: its own user folders, so that no run touches the
// real home, and the start of the program in it with a clean environment.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <QXmlStreamReader>

#include <unistd.h>

// The shipped profile's file in a home: the per-user application-data folder of the installed
// version under the configuration folder.
inline const QString kFxDefaultProfileFile =
    QStringLiteral("config/TARVEKQT/1.0.0/Profiles/Default/profile.xml");

class FxProgramHome {
public:
    struct Run {
        bool finished = false;
        int exitCode = -1;
        QProcess::ExitStatus status = QProcess::CrashExit;
        QString output;
        // What the program wrote on standard error.
        QString errors;
    };

    FxProgramHome() {
        for (const char* folder : {"runtime", "tmp"}) {
            QDir(m_home.path()).mkpath(folder);
            QFile::setPermissions(m_home.filePath(folder),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }

    QString Path() const { return m_home.path(); }
    QString Path(const QString& name) const { return m_home.filePath(name); }

    // The environment of a run: offscreen, the home's user folders and temporary folder (where the
    // changes of a batch that stopped are kept), no test-aid switch and no replaced arguments.
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", m_home.path());
        env.insert("XDG_CONFIG_HOME", Path("config"));
        env.insert("XDG_DATA_HOME", Path("data"));
        env.insert("XDG_CACHE_HOME", Path("cache"));
        env.insert("XDG_RUNTIME_DIR", Path("runtime"));
        env.insert("TMPDIR", Path("tmp"));
        env.remove("TARVEKQT_TEST_EVENTS");
        env.remove("TarvekArgs");
        return env;
    }

    // The environment with the test aid playing the lines once start-up has finished; the lines
    // go to a new file in the home.
    QProcessEnvironment WithTestEvents(QProcessEnvironment env, const QStringList& lines) const {
        const QString path = Path(QStringLiteral("events-%1.txt").arg(++m_eventFiles));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Text))
            file.write((lines.join('\n') + '\n').toUtf8());
        env.insert("TARVEKQT_TEST_EVENTS", path);
        return env;
    }

    // Starts TARVEKQT in the home (or the working folder given) with the arguments and waits for it
    // to end; a run that does not end within the time is killed and reported unfinished.
    Run Start(const QStringList& arguments, const QProcessEnvironment& env, int timeoutMs = 60000,
              const QString& workingFolder = QString()) const {
        return Launch(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), arguments, env, timeoutMs, workingFolder);
    }

    // Why the program cannot be run here as an ordinary user, whom a file's mode stops: empty when it
    // can. The tests run as such a user already, or as root, who runs it through setpriv as user and
    // group 65534 when that user can reach the program.
    static QString WhyNoUnprivilegedRun() {
        if (::geteuid() != 0)
            return QString();
        if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            return QStringLiteral("setpriv is not installed");
        QProcess probe;
        probe.start(QStringLiteral("setpriv"), UnprivilegedSwitches()
                                                   << QStringLiteral("test") << QStringLiteral("-x")
                                                   << QStringLiteral(FX_BIN_DIR "/TARVEKQT"));
        if (!probe.waitForFinished(10000) || probe.exitCode() != 0)
            return QStringLiteral("user 65534 cannot run " FX_BIN_DIR "/TARVEKQT");
        return QString();
    }

    // Start, as an ordinary user (see WhyNoUnprivilegedRun): the home is handed to that user first.
    Run StartUnprivileged(const QStringList& arguments, const QProcessEnvironment& env,
                          int timeoutMs = 60000) const {
        if (::geteuid() != 0)
            return Start(arguments, env, timeoutMs);
        QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("-h"),
                                                    QStringLiteral("65534:65534"), m_home.path()});
        return Launch(QStringLiteral("setpriv"),
                      UnprivilegedSwitches() << QStringLiteral(FX_BIN_DIR "/TARVEKQT") << arguments, env,
                      timeoutMs, QString());
    }

private:
    static QStringList UnprivilegedSwitches() {
        return {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                QStringLiteral("--clear-groups")};
    }

    Run Launch(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
               int timeoutMs, const QString& workingFolder) const {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(workingFolder.isEmpty() ? m_home.path() : workingFolder);
        process.start(program, arguments);
        Run run;
        if (!process.waitForStarted(10000))
            return run;
        run.finished = process.waitForFinished(timeoutMs);
        if (!run.finished)
            process.kill();
        run.exitCode = process.exitCode();
        run.status = process.exitStatus();
        run.output = QString::fromLocal8Bit(process.readAllStandardOutput());
        run.errors = QString::fromLocal8Bit(process.readAllStandardError());
        return run;
    }

    QTemporaryDir m_home;
    mutable int m_eventFiles = 0;
};

// The test aid's lines that type each entry and end it with Enter, as a person types one answer
// after the other; an empty entry is Enter alone.
inline QStringList FxTypedEntries(const QStringList& entries) {
    QStringList events;
    for (const QString& entry : entries) {
        if (!entry.isEmpty())
            events << "type " + entry;
        events << "key Return";
    }
    return events;
}

// The lines of a text file such as a DXF drawing, each trimmed; none when it cannot be read.
inline QStringList FxTrimmedLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd())
        lines << in.readLine().trimmed();
    return lines;
}

// The value of a header variable of a DXF drawing; empty when it is not there.
inline QString FxDxfHeaderValue(const QString& path, const QString& variable) {
    const QStringList lines = FxTrimmedLines(path);
    const int at = lines.indexOf(variable);
    return at >= 0 && at + 2 < lines.size() ? lines[at + 2] : QString();
}

// One entity of the ENTITIES section of a DXF drawing: its kind and its group codes with their
// values, in file order.
struct FxDxfEntity {
    QString kind;
    QList<QPair<QString, QString>> groups;
};

// The entities of a DXF drawing's ENTITIES section, in file order; none when it cannot be read.
inline QList<FxDxfEntity> FxDxfEntities(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd())
        lines << in.readLine().trimmed();
    const int start = lines.indexOf("ENTITIES");
    QList<FxDxfEntity> found;
    for (int i = start + 1; start >= 0 && i + 1 < lines.size(); i += 2) {
        if (lines[i] != "0")
            continue;
        if (lines[i + 1] == "ENDSEC")
            break;
        FxDxfEntity entity{lines[i + 1], {}};
        for (int j = i + 2; j + 1 < lines.size() && lines[j] != "0"; j += 2)
            entity.groups.append({lines[j], lines[j + 1]});
        found << entity;
    }
    return found;
}

// The LINE entities of a DXF drawing's ENTITIES section as "x1,y1-x2,y2", in file order.
inline QStringList FxDxfLines(const QString& path) {
    const QStringList codes = {"10", "20", "11", "21"};
    QStringList found;
    for (const FxDxfEntity& entity : FxDxfEntities(path)) {
        if (entity.kind != "LINE")
            continue;
        QStringList ends = {"0", "0", "0", "0"};
        for (const auto& group : entity.groups)
            if (codes.contains(group.first))
                ends[codes.indexOf(group.first)] = QString::number(group.second.toDouble());
        found << ends[0] + "," + ends[1] + "-" + ends[2] + "," + ends[3];
    }
    return found;
}

// Key to value of one group of a settings file such as a profile; empty when it cannot be read.
inline QMap<QString, QString> FxReadSettingsGroup(const QString& path, const QString& group) {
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

// Writes the home's profile with an add-on list that loads the file at the start of every
// drawing: an extension ("DLL") or a LISP file ("LISP"); false when it could not be written.
inline bool FxSeedStartupApplication(const FxProgramHome& home, const QString& file, const QString& type) {
    const QString path = home.Path(kFxDefaultProfileFile);
    QDir().mkpath(QFileInfo(path).path());
    QFile profile(path);
    if (!profile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QString text = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<settings>
    <group name="Applications">
        <group name="Item1">
            <setting name="Name" type="QString" value="%1"/>
            <setting name="Type" type="QString" value="%2"/>
            <setting name="Reasons" type="QString" value="STARTUP"/>
            <setting name="File" type="QString" value="%1"/>
        </group>
    </group>
</settings>
)")
                             .arg(file, type);
    return profile.write(text.toUtf8()) == text.toUtf8().size();
}
