// Starts the real program offscreen with the test extension loaded: its LISP function runs a DCL
// dialog that shows the text it was given, a person types over it and presses Enter for OK, and
// the function gives back what was typed; the plot device and media lists come back as LISP lists.
#include "FxProbeDialog.h"
#include "FxProgramHome.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

namespace {

const QString kProbe = kFxProbeExtension;

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(DclDialogEndToEnd, TypedTextComesBackFromTheDialogAndPlotListsAreLists) {
    ASSERT_TRUE(QFileInfo::exists(kProbe)) << kProbe.toStdString();
    const FxProgramHome home;
    QFile dcl(home.Path("probe.dcl"));
    ASSERT_TRUE(dcl.open(QIODevice::WriteOnly));
    dcl.write(kFxProbeDcl);
    dcl.close();
    const QStringList events =
        FxTypedEntries({"(loadext \"" + kProbe + "\")", "(kvtdialog \"probe.dcl\" \"probe\" \"abc\")"}) +
        QStringList{"probe dialog", "grab " + home.Path("dialog.png"), "type xyz", "probe dialog",
                    "key Return"} +
        FxTypedEntries({"(kvtdialog \"missing.dcl\" \"probe\" \"abc\")", "(kvtplotdevices)",
                        "(kvtplotmedia \"PDF\")", "(kvtplotmedia \"None\")"}) +
        QStringList{"output " + home.Path("output.txt"), "quit"};
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0);

    // The dialog showed the text it was given, selected, so that typing replaced it.
    const QString shown = run.output;
    EXPECT_TRUE(shown.contains("probe dialog: dialog Probe\nTARVEKQT: probe dialog: edit name abc\n"))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains("probe dialog: edit name xyz\n")) << shown.toStdString();
    const QImage grab(home.Path("dialog.png"));
    EXPECT_FALSE(grab.isNull());

    const QStringList lines = ReadText(home.Path("output.txt")).split(QLatin1Char('\n'));
    const auto after = [&lines](const QString& typed) {
        const int at = lines.indexOf("Command: " + typed);
        return at >= 0 && at + 1 < lines.size() ? lines[at + 1] : QStringLiteral("(not typed)");
    };
    const std::string text = lines.join('\n').toStdString();
    EXPECT_EQ(after("(kvtdialog \"probe.dcl\" \"probe\" \"abc\")"), "(\"xyz\" 1)") << text;
    // A file that cannot be loaded is named with the reason on a line of its own.
    EXPECT_EQ(after("(kvtdialog \"missing.dcl\" \"probe\" \"abc\")"),
              "Error in dialog file \"missing.dcl\": not found.")
        << text;
    EXPECT_TRUE(lines.contains("-5001")) << text;
    EXPECT_EQ(after("(kvtplotdevices)"), "(\"None\" \"PDF\" \"PNG\")") << text;
    EXPECT_EQ(
        after("(kvtplotmedia \"PDF\")"),
        "(\"ANSI A (8.50 x 11.00 Inches)\" \"ANSI B (11.00 x 17.00 Inches)\" \"ISO A2 (420.00 x 594.00 mm)\" "
        "\"ISO A3 (297.00 x 420.00 mm)\" \"ISO A4 (210.00 x 297.00 mm)\")")
        << text;
    EXPECT_EQ(after("(kvtplotmedia \"None\")"), "-5001") << text;
}
