// Starts the real program offscreen on a profile file that holds a few display options: the
// drawing window shows its scroll bars and the command window its red background; after the quit
// the file holds every preference group with its full key list. PROFILE _Current to a profile
// with other colours restyles the command window at once.
#include "FxProgramHome.h"

#include <QFile>
#include <QMap>
#include <QStringList>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// Prepares two small profile files, runs the program once on a drawing, and judges the run by its
// probe lines and by the profile files it leaves. WriteProfile and IntSetting build the input,
// Lines picks the probe reports out of the output, and KeysPerGroup counts the saved settings. The
// profiles must be in place before the start, and they are read back only once the run has
// finished.
const QString kProfiles = QStringLiteral("config/TARVEKQT/1.0.0/Profiles/");

// Both values go into one arg() call, which fills %1 and %2 in a single pass, so a percent sign
// inside the name or the keys is not taken for a place marker. ASSERT_TRUE needs a void function,
// and its failure ends only this helper.
void WriteProfile(const QString& path, const QString& name, const QString& displayKeys) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n"
                              "    <group name=\"profile\">\n"
                              "        <setting name=\"name\" type=\"QString\" value=\"%1\"/>\n"
                              "    </group>\n"
                              "    <group name=\"preferences_display\">\n%2    </group>\n</settings>\n")
                   .arg(name, displayKeys)
                   .toUtf8());
}

QString IntSetting(const char* key, int value) {
    return QStringLiteral("        <setting name=\"%1\" type=\"int\" value=\"%2\"/>\n").arg(key).arg(value);
}

// The number of settings directly in each top-level group of a settings file.
QMap<QString, int> KeysPerGroup(const QString& path) {
    QFile file(path);
    QMap<QString, int> counts;
    // An unreadable file gives an empty map, so each expected group then counts as 0 and fails by
    // name.
    if (!file.open(QIODevice::ReadOnly))
        return counts;
    QXmlStreamReader xml(&file);
    // A stack of the open groups: a setting is counted only at depth 1, so one inside a nested
    // group adds nothing to the outer group's count.
    QStringList groups;
    // atEnd() also turns true after a parse error, so a damaged file ends the loop with the counts
    // reached so far.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("group"))
            groups << xml.attributes().value("name").toString();
        else if (xml.isEndElement() && xml.name() == QLatin1String("group"))
            groups.removeLast();
        else if (xml.isStartElement() && xml.name() == QLatin1String("setting") && groups.size() == 1)
            ++counts[groups.first()];
    }
    return counts;
}

QStringList Lines(const QString& output, const QString& marker) {
    QStringList lines;
    for (const QString& line : output.split('\n'))
        if (line.contains(marker))
            lines << line.mid(line.indexOf(marker) + marker.size());
    return lines;
}

} // namespace

TEST(PreferenceGroupsEndToEnd, ProfileOptionsReachTheWindowsAndEveryGroupIsSaved) {
    FxProgramHome home;
    const QString defaultFile = home.Path(kProfiles + "Default/profile.xml");
    // The colour numbers hold red in the lowest byte: 255 is 0x0000FF and is expected as #ff0000,
    // while Other's 16711680 is 0xFF0000 and is expected as #0000ff. Its text colour 65535 sets
    // red and green, giving #ffff00.
    WriteProfile(defaultFile, "Default",
                 IntSetting("DisplayScrollBars", 1) + IntSetting("TextWinBackgrndColor", 255) +
                     IntSetting("TextWinTextColor", 16777215));
    WriteProfile(home.Path(kProfiles + "Other/profile.xml"), "Other",
                 IntSetting("TextWinBackgrndColor", 16711680) + IntSetting("TextWinTextColor", 65535) +
                     IntSetting("UseLargeToolbarsButtons", 1));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(FX_SOURCE_DIR "/tests/e2e/data/house.dxf"), home.Path("house.dxf")));

    // The command window is probed on both sides of the profile switch, which is why exactly two
    // colour lines are required below: the first for Default, the second for Other.
    const QStringList events{
        "probe commandstyle", "probe drawings", "type PROFILE", "key Return",         "type _Current",
        "key Return",         "type Other",     "key Return",   "probe commandstyle", "quit"};
    const FxProgramHome::Run run =
        home.Start({"/nologo", "house.dxf"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QStringList colours = Lines(run.output, "probe commandstyle: command window base ");
    ASSERT_EQ(colours.size(), 2) << run.output.toStdString();
    EXPECT_TRUE(colours.at(0).startsWith("#ff0000 text #ffffff")) << colours.at(0).toStdString();
    EXPECT_TRUE(colours.at(1).startsWith("#0000ff text #ffff00")) << colours.at(1).toStdString();
    const QStringList views = Lines(run.output, "probe drawings: view ");
    ASSERT_EQ(views.size(), 1) << run.output.toStdString();
    EXPECT_TRUE(views.first().contains(" bars 1 ")) << views.first().toStdString();

    // The input files held only three display keys each, so these counts are reached only if the
    // program adds the rest when saving. A group that is not listed here goes unnoticed, since the
    // loop below walks this map alone.
    const QMap<QString, int> expected{
        {"preferences_display", 34},
        {"preferences_drafting", 3},
        {"preferences_opensave", 11},
        {"preferences_output", 10},
        {"preferences_plotsettings_model", 25},
        {"preferences_plotsettings_paper", 25},
        {"preferences_selection", 1},
        {"preferences_system", 13},
        {"preferences_user", 8},
        {"preferences_enterpoint", 3},
        {"preferences_matrixtoolbar", 2},
        {"preferences_hatch", 1},
    };
    for (const QString& file : {defaultFile, home.Path(kProfiles + "Other/profile.xml")}) {
        SCOPED_TRACE(file.toStdString());
        const QMap<QString, int> counts = KeysPerGroup(file);
        // value() returns 0 for a group missing from the file, so an absent group is reported like
        // a wrong count.
        for (auto it = expected.begin(); it != expected.end(); ++it)
            EXPECT_EQ(counts.value(it.key()), it.value()) << it.key().toStdString();
        QFile text(file);
        ASSERT_TRUE(text.open(QIODevice::ReadOnly));
        EXPECT_FALSE(text.readAll().contains("RefeditBackgrndColor"));
    }
}
