// Starts the real program offscreen and opens the plot preview by its command; the preview keeps
// its window geometry in the profile.
#include "FxProgramHome.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

const QString kProfileFile = kFxDefaultProfileFile;

// The value of a setting under the nested groups of a profile file; empty when it is not there.
QString ProfileSetting(const QString& path, const QStringList& groups, const QString& key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QXmlStreamReader xml(&file);
    QStringList open;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("group"))
            open << xml.attributes().value("name").toString();
        else if (xml.isEndElement() && xml.name() == QLatin1String("group") && !open.isEmpty())
            open.removeLast();
        else if (xml.isStartElement() && xml.name() == QLatin1String("setting") && open == groups &&
                 xml.attributes().value("name") == key)
            return xml.attributes().value("value").toString();
    }
    return QString();
}

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// PREVIEW of a batch asks who answers before its window shows: the script takes the default
// without the window showing, so no geometry of a window nobody saw goes into the profile.
TEST(PlotPreviewEndToEnd, ABatchsPreviewTakesItsDefaultWithoutShowingTheWindow) {
    FxProgramHome home;
    QFile script(home.Path("preview.scr"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("PREVIEW\n_QUIT\n");
    script.close();
    const FxProgramHome::Run run =
        home.Start({"-nologo", "/b", "preview.scr"}, home.WithTestEvents(home.Environment(), {}));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains("asked PlotPreview: the script")) << run.output.toStdString();
    EXPECT_TRUE(
        ProfileSetting(home.Path(kProfileFile), {"dialog_data", "cfxdlgplotpreview"}, "geometry").isEmpty());
}

// Offscreen, modal windows answer at once as closed (no user can answer them there), so the
// Escape after the preview reaches the command line, which cancels and shows its prompt again.
TEST(PlotPreviewEndToEnd, TypedPreviewShowsTheWindowAndEscapeReturnsToThePrompt) {
    const FxProgramHome home;
    const QStringList events = {
        "probe plotpreview",
        "type PREVIEW",
        "key Return",
        "probe plotpreview",
        "key Escape",
        "output " + home.Path("output.txt"),
        "quit",
    };
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0);
    const std::string output = run.output.toStdString();
    for (const char* line : {
             "probe plotpreview: last none\n",
             "probe plotpreview: last title Print Preview visible 1 maximized 1 result 0\n",
         })
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
    const QString commandText = ReadText(home.Path("output.txt"));
    // Escape at the idle prompt echoes the cancel and shows the prompt again.
    EXPECT_TRUE(commandText.contains(QRegularExpression("PREVIEW\\s+Command: Cancel\\s+Command: $")))
        << commandText.toStdString();
    EXPECT_FALSE(
        ProfileSetting(home.Path(kProfileFile), {"dialog_data", "cfxdlgplotpreview"}, "geometry").isEmpty());
}
