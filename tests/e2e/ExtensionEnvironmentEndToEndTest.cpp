// Starts the real program offscreen with the test extension and a profile of two support
// folders, and reaches the extension API's environment, configuration, application-data, file
// and registry calls from typed LISP: each answer shows in the command window and each write
// lands in its file.
#include "FxPrivateProfile.h"
#include "FxProgramHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Absolute, so the path written into the profile names the extension whatever folder the program
// runs in.
const QString kProbe = QFileInfo(QStringLiteral(FX_KVTPROBE)).absoluteFilePath();

// A file that is missing or can't be opened reads as empty text, so a check that it contains
// something fails, while a check that it lacks something passes.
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

// Takes the section the test writes out of the program folder's APPDATA.INI again, and the file
// itself when the test made it.
class AppDataCleanup {
public:
    // Whether the file exists is noted here, so the object must be made before the program runs;
    // made later, it would take the test's own file for one that was there before.
    explicit AppDataCleanup(const QString& file) : m_file(file), m_existed(QFile::exists(file)) {}
    ~AppDataCleanup() {
        // Runs on an early return from a failed ASSERT too. With a null key the whole section
        // goes, and the file's other sections stay.
        if (!m_existed)
            QFile::remove(m_file);
        else
            WritePrivateProfileStringW(u"APPDATA/Tools", nullptr, nullptr, m_file.toStdU16String().c_str());
    }

private:
    QString m_file;
    bool m_existed;
};

} // namespace

TEST(ExtensionEnvironmentEndToEnd, NamedValuesFilesAndRegistryFromLisp) {
    const FxProgramHome home;
    const QString supportA = home.Path("supA") + "/";
    const QString supportB = home.Path("supB") + "/";
    QDir().mkpath(supportA);
    QDir().mkpath(supportB);
    QDir().mkpath(home.Path("dwgs"));
    QDir().mkpath(home.Path("tmp"));
    // a.dxf lies only in the second support folder, so the bare name typed to kvtcopy has to be
    // found through support_paths.
    WriteText(supportB + "a.dxf", ReadText(QStringLiteral(FX_SOURCE_DIR "/tests/e2e/data/house.dxf")));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(FX_SOURCE_DIR "/tests/e2e/data/house.dxf"), home.Path("dwgs/house.dxf")));
    // %1 and %2 are the support folders, each with a closing slash; %3 fills both the Name and the
    // File of the one startup application.
    WriteText(home.Path(kFxDefaultProfileFile), QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<settings>
    <group name="files">
        <setting name="support_paths" type="QString" value="%1;%2"/>
    </group>
    <group name="Applications">
        <group name="Item1">
            <setting name="Name" type="QString" value="%3"/>
            <setting name="Type" type="QString" value="DLL"/>
            <setting name="Reasons" type="QString" value="STARTUP"/>
            <setting name="File" type="QString" value="%3"/>
        </group>
    </group>
</settings>
)")
                                                    .arg(supportA, supportB, kProbe));
    const QString appData = QStringLiteral(FX_BIN_DIR "/APPDATA.INI");
    const AppDataCleanup cleanup(appData);

    QProcessEnvironment env = home.Environment();
    // An empty folder of the test's own makes the temporary names predictable.
    env.insert("TMPDIR", home.Path("tmp"));
    // The order counts: each value is set before it is read, and the second kvtcopy finds the
    // target the first one made. The checks below pick entries by their index here.
    const QStringList typed = {
        "(kvtgetenv \"cadsup\")",
        "(kvtsetconf \"S\" \"K\" \"v\")",
        "(kvtgetconf \"S\" \"K\")",
        "(kvtsetappdata \"APPDATA/Tools/Width\" \"7\")",
        "(kvtgetappdata \"appdata/tools/width\")",
        "(kvtcopy \"a.dxf\" \"b.dxf\")",
        "(kvtcopy \"a.dxf\" \"b.dxf\")",
        "(kvttempname)",
        "(kvttempname)",
        "(kvtregset \"HKEY_CURRENT_USER\\\\Software\\\\Probe\" \"V\" \"x\")",
        "(kvtregquery \"HKEY_CURRENT_USER\\\\Software\\\\Probe\" \"V\")",
        "(kvtregset \"HKEY_LOCAL_MACHINE\\\\Software\\\\Probe\" \"V\" \"x\")",
    };
    // FILEDIA 0 comes first so that OPEN takes its path as the next typed entry. The output event
    // follows the typed entries, so the file holds their answers.
    const QStringList events =
        FxTypedEntries(QStringList{"SETVAR", "FILEDIA", "0", "OPEN", home.Path("dwgs/house.dxf")} + typed) +
        QStringList{"output " + home.Path("output.txt"), "quit"};
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(env, events));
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
    // The folders come back without the closing slash they have in the profile.
    EXPECT_EQ(answer(typed[0]), "\"" + home.Path("supA") + ";" + home.Path("supB") + "\"")
        << text.toStdString();
    EXPECT_EQ(answer(typed[1]), "5100") << text.toStdString();
    EXPECT_EQ(answer(typed[2]), "\"v\"") << text.toStdString();
    EXPECT_EQ(answer(typed[3]), "5100") << text.toStdString();
    EXPECT_EQ(answer(typed[4]), "\"7\"") << text.toStdString();
    EXPECT_EQ(answer(typed[5]), "5100") << text.toStdString();
    EXPECT_EQ(answer(typed[6], 2), "-5001") << "the target exists now\n" << text.toStdString();
    EXPECT_EQ(answer(typed[7]), "\"" + home.Path("tmp") + "/$VL~~001\"") << text.toStdString();
    // The number goes up to 002 although no file 001 was created.
    EXPECT_EQ(answer(typed[8], 2), "\"" + home.Path("tmp") + "/$VL~~002\"") << text.toStdString();
    EXPECT_EQ(answer(typed[9]), "5100") << text.toStdString();
    EXPECT_EQ(answer(typed[10]), "(1 \"x\")") << text.toStdString();
    EXPECT_EQ(answer(typed[11]), "-5001") << text.toStdString();

    EXPECT_TRUE(ReadText(home.Path("config/tarvekqt/windows/APPLICATION.INI")).contains("[S]\nK=v\n"));
    // The last part of the typed path becomes the key and the rest the section. Width keeps the
    // case it was set with, though the lookup typed it in lower case.
    EXPECT_TRUE(ReadText(appData).contains("[APPDATA/Tools]\nWidth=7\n")) << ReadText(appData).toStdString();
    // A bare copy target lands beside the drawing opened last.
    EXPECT_EQ(ReadText(home.Path("dwgs/b.dxf")), ReadText(supportB + "a.dxf"));
    EXPECT_FALSE(QFile::exists(home.Path("tmp/$VL~~001"))) << "only a name is made";
    const QString registry = ReadText(home.Path("config/tarvekqt/registry/HKEY_CURRENT_USER.json"));
    EXPECT_TRUE(registry.contains("\"Probe\"") && registry.contains("\"data\":\"x\""))
        << registry.toStdString();
    // Holds as well when the refused write left no file for this root at all.
    EXPECT_FALSE(ReadText(home.Path("config/tarvekqt/registry/HKEY_LOCAL_MACHINE.json")).contains("Probe"));
}
