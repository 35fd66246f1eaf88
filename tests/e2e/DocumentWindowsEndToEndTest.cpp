// Document windows of the real program across runs: in top-level mode the last window's geometry
// is kept in the profile and the next run opens the first window there; the MDI mode keeps none.
#include "FxProgramHome.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QString kProfileFile = kFxDefaultProfileFile;

void WriteProfile(const FxProgramHome& home, const QString& groups) {
    const QString path = home.Path(kProfileFile);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
    file.write(
        ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n" + groups + "</settings>\n").toUtf8());
}

QString TopLevelMode(bool on) {
    return QStringLiteral("<group name=\"preferences_system\"><setting name=\"TopLevelMode\" type=\"int\" "
                          "value=\"%1\"/></group>\n")
        .arg(on ? 1 : 0);
}

// The value of a setting of the profile's "window" group; empty when it is not there. The group
// also holds groups of its own (a layout per customization file).
QString WindowSetting(const FxProgramHome& home, const char* key) {
    QFile file(home.Path(kProfileFile));
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return QString();
    for (QDomElement group = document.documentElement().firstChildElement("group"); !group.isNull();
         group = group.nextSiblingElement("group")) {
        if (group.attribute("name") != "window")
            continue;
        for (QDomElement setting = group.firstChildElement("setting"); !setting.isNull();
             setting = setting.nextSiblingElement("setting")) {
            if (setting.attribute("name") == QLatin1String(key))
                return setting.attribute("value");
        }
    }
    return QString();
}

FxProgramHome::Run ProbeAndQuit(const FxProgramHome& home) {
    return home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), {"probe windows", "quit"}));
}

const char* const kKeys[] = {"last_document_x", "last_document_y", "last_document_width",
                             "last_document_height"};

} // namespace

TEST(DocumentWindowsEndToEnd, TopLevelWindowGeometryIsKeptAcrossRuns) {
    const FxProgramHome home;
    WriteProfile(home, TopLevelMode(true));
    const FxProgramHome::Run first = ProbeAndQuit(home);
    ASSERT_TRUE(first.finished) << first.output.toStdString();
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_NE(first.output.indexOf(QRegularExpression("frame window geometry \\S+ \\S+ maximized 1")), -1)
        << first.output.toStdString();
    for (const char* key : kKeys)
        EXPECT_FALSE(WindowSetting(home, key).isEmpty()) << key;

    WriteProfile(home, TopLevelMode(true) + R"(<group name="window">
        <setting name="last_document_x" type="int" value="50"/>
        <setting name="last_document_y" type="int" value="60"/>
        <setting name="last_document_width" type="int" value="400"/>
        <setting name="last_document_height" type="int" value="300"/>
    </group>
)");
    const FxProgramHome::Run second = ProbeAndQuit(home);
    ASSERT_TRUE(second.finished) << second.output.toStdString();
    // The probe shows the area inside the window frame, which starts the frame's margin away
    // from the window's place.
    const QRegularExpressionMatch shown =
        QRegularExpression("frame window geometry (\\d+),(\\d+) 400x300 maximized 0").match(second.output);
    ASSERT_TRUE(shown.hasMatch()) << second.output.toStdString();
    const int margin = shown.captured(1).toInt() - 50;
    EXPECT_EQ(shown.captured(2).toInt() - 60, margin);
    EXPECT_TRUE(margin >= 0 && margin <= 10) << margin;
    // Left where it opened, the window is kept there again.
    EXPECT_EQ(WindowSetting(home, "last_document_x"), "50");
    EXPECT_EQ(WindowSetting(home, "last_document_y"), "60");
    EXPECT_EQ(WindowSetting(home, "last_document_width"), "400");
    EXPECT_EQ(WindowSetting(home, "last_document_height"), "300");
}

TEST(DocumentWindowsEndToEnd, MdiModeKeepsNoDocumentWindowGeometry) {
    const FxProgramHome home;
    WriteProfile(home, TopLevelMode(false));
    const FxProgramHome::Run run = ProbeAndQuit(home);
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("frame subwindow")) << run.output.toStdString();
    for (const char* key : kKeys)
        EXPECT_TRUE(WindowSetting(home, key).isEmpty()) << key;
}
