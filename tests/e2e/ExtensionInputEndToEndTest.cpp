// Starts the real program offscreen with the test extension loaded, answers its requests at the
// command line as a user types them, and converts units, formats numbers, finds support files and
// reads palette colours from LISP through it.
#include "FxProgramHome.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const QString kProbe = QFileInfo(QStringLiteral(FX_KVTPROBE)).absoluteFilePath();

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(ExtensionInputEndToEnd, RequestsAnswerAsTypedAndEscapeCancels) {
    ASSERT_TRUE(QFileInfo::exists(kProbe)) << kProbe.toStdString();
    const FxProgramHome home;
    const QStringList events =
        FxTypedEntries({"(loadext \"" + kProbe + "\")", "KVTASK", "1,2", "3", "Y", "two words", "KVTASK"}) +
        QStringList{"key Escape"} +
        FxTypedEntries({"(kvtcvunit 1.0 \"inch\" \"cm\")", "(kvtcvunit 0 \"celsius\" \"fahrenheit\")",
                        "(kvtcvunit 1 \"inch\" \"parsec\")", "(kvtrtos 1.5 2 3)", "(kvtaci 1)",
                        "(kvtfindfile \"vesk.unt\")", "(kvtfindfile \"none.x\")"}) +
        QStringList{"output " + home.Path("output.txt"), "quit"};
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0);

    const QString text = ReadText(home.Path("output.txt"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    const auto after = [&lines](const QString& typed) {
        const int at = lines.indexOf("Command: " + typed);
        return at >= 0 && at + 1 < lines.size() ? lines[at + 1] : QStringLiteral("(not typed)");
    };
    for (const QString& answer : {QStringLiteral("KVTASK point 1 2 0"), QStringLiteral("KVTASK distance 3"),
                                  QStringLiteral("KVTASK keyword Yes"),
                                  QStringLiteral("KVTASK string two words"), QStringLiteral("KVTASK -5002")})
        EXPECT_TRUE(lines.contains(answer)) << answer.toStdString() << "\n" << text.toStdString();
    EXPECT_LT(text.indexOf("KVTASK string two words"), text.indexOf("KVTASK -5002")) << text.toStdString();
    EXPECT_EQ(after("(kvtcvunit 1.0 \"inch\" \"cm\")"), "2.54") << text.toStdString();
    EXPECT_TRUE(after("(kvtcvunit 0 \"celsius\" \"fahrenheit\")").startsWith("32")) << text.toStdString();
    EXPECT_EQ(after("(kvtcvunit 1 \"inch\" \"parsec\")"), "-5001") << text.toStdString();
    EXPECT_EQ(after("(kvtrtos 1.5 2 3)"), "\"1.500\"") << text.toStdString();
    EXPECT_EQ(after("(kvtaci 1)"), "16711680") << text.toStdString();
    // The units file is found among the support files, by the extension as by the conversion.
    EXPECT_TRUE(after("(kvtfindfile \"vesk.unt\")").endsWith("vesk.unt\"")) << text.toStdString();
    EXPECT_EQ(after("(kvtfindfile \"none.x\")"), "nil") << text.toStdString();
    EXPECT_FALSE(text.contains("File not found")) << text.toStdString();
}
