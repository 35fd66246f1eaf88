// Starts the real program offscreen: CLEANSCREEN keeps only the command window and a second one
// gives the layout back; the window state reaches the profile's group "window" and the next start
// shows the palettes as they were, also when the program quit in the clean screen.
#include "FxProgramHome.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <string>

namespace {

const QString kProfile = QStringLiteral("config/TARVEKQT/1.0.0/Profiles/Default/profile.xml");

// The "probe windows" lines that follow the n-th report of a probe, up to the next probe.
QString NthWindowsProbe(const QString& output, int n) {
    const QStringList lines = output.split('\n');
    QString block;
    int seen = -1;
    bool inside = false;
    for (const QString& line : lines) {
        const bool windows = line.startsWith("TARVEKQT: probe windows: ");
        if (windows && line.contains("main title"))
            inside = ++seen == n;
        else if (!windows)
            inside = false;
        if (inside)
            block += line + '\n';
    }
    return block;
}

bool Visible(const QString& probe, const char* palette) {
    return probe.contains(QStringLiteral("palette %1 ").arg(palette)) &&
           QRegularExpression(QStringLiteral("palette %1 .* visible 1").arg(palette)).match(probe).hasMatch();
}

} // namespace

TEST(WindowStateEndToEnd, CleanScreenKeepsTheCommandWindowAndTheStateComesBack) {
    FxProgramHome home;
    const FxProgramHome::Run first = home.Start(
        {"-nologo"},
        home.WithTestEvents(home.Environment(), {"probe windows", "type CLEANSCREEN", "key Return",
                                                 "probe windows", "type CLEANSCREEN", "key Return",
                                                 "probe windows", "type CLEANSCREEN", "key Return", "quit"}));
    ASSERT_TRUE(first.finished) << first.output.toStdString();
    const QString before = NthWindowsProbe(first.output, 0);
    const QString clean = NthWindowsProbe(first.output, 1);
    const QString after = NthWindowsProbe(first.output, 2);
    ASSERT_TRUE(Visible(before, "CommandWindow")) << first.output.toStdString();
    ASSERT_TRUE(Visible(before, "PropertyWindow")) << first.output.toStdString();
    EXPECT_TRUE(clean.contains("state fullscreen")) << clean.toStdString();
    EXPECT_TRUE(Visible(clean, "CommandWindow")) << clean.toStdString();
    EXPECT_FALSE(Visible(clean, "PropertyWindow")) << clean.toStdString();
    EXPECT_FALSE(after.contains("state fullscreen")) << after.toStdString();
    EXPECT_TRUE(Visible(after, "PropertyWindow")) << after.toStdString();

    QFile profile(home.Path(kProfile));
    ASSERT_TRUE(profile.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(profile.readAll());
    EXPECT_TRUE(text.contains(
        QRegularExpression("name=\"dockwidgets\" type=\"QString\" value=\"[^\"]*CommandWindow\\|")))
        << text.toStdString();
    EXPECT_FALSE(text.contains("name=\"layout\" type=\"QByteArray\" value=\"\"")) << text.toStdString();

    // The program quit in the clean screen: the state from before it comes back.
    const FxProgramHome::Run second =
        home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), {"probe windows", "quit"}));
    ASSERT_TRUE(second.finished) << second.output.toStdString();
    const QString restored = NthWindowsProbe(second.output, 0);
    EXPECT_FALSE(restored.contains("state fullscreen")) << restored.toStdString();
    EXPECT_TRUE(Visible(restored, "CommandWindow")) << restored.toStdString();
    EXPECT_TRUE(Visible(restored, "PropertyWindow")) << restored.toStdString();
}

// A palette the user closed stays closed when the last drawing closes and a new one opens, and
// at the next start.
TEST(WindowStateEndToEnd, AClosedPaletteStaysClosedThroughTheStartUpMenuAndARestart) {
    FxProgramHome home;
    const FxProgramHome::Run first = home.Start(
        {"-nologo"},
        home.WithTestEvents(home.Environment(), {"menu Tools/Palettes/Properties", "type CLOSE", "key Return",
                                                 "menu File/New", "probe windows", "quit"}));
    ASSERT_TRUE(first.finished) << first.output.toStdString();
    const QString reopened = NthWindowsProbe(first.output, 0);
    EXPECT_TRUE(Visible(reopened, "CommandWindow")) << first.output.toStdString();
    EXPECT_FALSE(Visible(reopened, "PropertyWindow")) << first.output.toStdString();

    const FxProgramHome::Run second =
        home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), {"probe windows", "quit"}));
    ASSERT_TRUE(second.finished) << second.output.toStdString();
    const QString restarted = NthWindowsProbe(second.output, 0);
    EXPECT_TRUE(Visible(restarted, "CommandWindow")) << second.output.toStdString();
    EXPECT_FALSE(Visible(restarted, "PropertyWindow")) << second.output.toStdString();
}
