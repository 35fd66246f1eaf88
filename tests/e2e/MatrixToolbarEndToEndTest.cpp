// The Tool Matrix palette in the real program: the view and column count chosen in one run come
// back in the next, through the profile.
#include "FxProgramHome.h"

#include <gtest/gtest.h>

namespace {

// The reported state of the palette: the text after "probe <name>: ".
QString Reported(const QString& output, const QString& probe) {
    const QString mark = QStringLiteral("TARVEKQT: probe %1: ").arg(probe);
    for (const QString& line : output.split('\n'))
        if (line.startsWith(mark))
            return line.mid(mark.size()).trimmed();
    return QString();
}

// What the profile keeps of the palette: whether it shows, its view and its column count. How
// many columns its tools fall into ("of <n>") follows the palette's height, which the window's
// layout may still be settling when the probe runs.
QString Kept(const QString& reported) {
    return reported.section(QStringLiteral(" of "), 0, 0);
}

} // namespace

TEST(MatrixToolbarEndToEnd, SmallViewAndColumnCountSurviveARestart) {
    const FxProgramHome home;
    const FxProgramHome::Run first =
        home.Start({"-nologo"}, home.WithTestEvents(home.Environment(),
                                                    {"probe showmatrix", "probe togglematrix", "quit"}));
    ASSERT_TRUE(first.finished) << first.output.toStdString();
    EXPECT_EQ(first.exitCode, 0) << first.output.toStdString();
    EXPECT_TRUE(Reported(first.output, "showmatrix").startsWith("matrix visible 1 small 0"))
        << first.output.toStdString();
    const QString toggled = Reported(first.output, "togglematrix");
    ASSERT_TRUE(toggled.startsWith("matrix visible 1 small 1 columns ")) << first.output.toStdString();

    const FxProgramHome::Run second =
        home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), {"probe showmatrix", "quit"}));
    ASSERT_TRUE(second.finished) << second.output.toStdString();
    EXPECT_EQ(Kept(Reported(second.output, "showmatrix")), Kept(toggled))
        << second.output.toStdString() << first.output.toStdString();
}
