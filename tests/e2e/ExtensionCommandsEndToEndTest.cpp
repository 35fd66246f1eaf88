// Command input that an extension (kvt_command, kvt_cmd) or LISP's (command ...) runs in the real
// program answers for what became of it: a LINE left waiting for its next point that the person
// cancels with Escape answers KVT_CANCEL (it answered KVT_NORM: the rest of the Escape's input
// ran after the cancelled command and its result was taken), an unknown command KVT_ERROR with
// ERRNO 3 and the command line's sentence, and a LINE the person ends with Enter KVT_NORM. LISP's
// (command ...) shares the path: an unknown command and a cancel end the expression with an error.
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

// The entry typed, then Escape once the LINE it started asks for its next point.
QStringList EscapedAtNextPoint(const QString& entry) {
    return FxTypedEntries({entry}) + QStringList{"wait prompt prompt next point&raquo;</b>", "key Escape",
                                                 "wait prompt prompt Command:"};
}

} // namespace

TEST(ExtensionCommandsEndToEnd, CancelledAndRefusedCommandsAreTheAnswer) {
    ASSERT_TRUE(QFileInfo::exists(kProbe)) << kProbe.toStdString();
    const FxProgramHome home;
    const QStringList events = FxTypedEntries({"(loadext \"" + kProbe + "\")", "(kvtcommand \"FROBNICATE\")",
                                               "(kvtcmd \"FROBNICATE\")"}) +
                               EscapedAtNextPoint("(kvtcmd \"_LINE\" \"1,1\")") +
                               // Ended by the person with Enter: done.
                               FxTypedEntries({"(kvtcmd \"_LINE\" \"1,1\")", "4,5", ""}) +
                               FxTypedEntries({"(command \"FROBNICATE\")"}) +
                               EscapedAtNextPoint("(command \"_LINE\" \"1,1\")") +
                               QStringList{"output " + home.Path("output.txt"), "quit"};
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0);

    const QString text = ReadText(home.Path("output.txt"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    // The lines that follow what was typed, up to the next typed entry.
    const auto after = [&lines](const QString& typed) {
        QStringList shown;
        const int at = lines.indexOf("Command: " + typed);
        for (int i = at + 1; at >= 0 && i < lines.size() && !lines[i].startsWith("Command: "); ++i)
            shown << lines[i];
        return shown.join('\n');
    };
    const QString unknownByCommand = after("(kvtcommand \"FROBNICATE\")");
    EXPECT_TRUE(unknownByCommand.contains("Unrecognized command FROBNICATE.")) << text.toStdString();
    EXPECT_TRUE(unknownByCommand.contains("KVTCOMMAND -5001 3")) << text.toStdString();
    EXPECT_TRUE(after("(kvtcmd \"FROBNICATE\")").contains("KVTCMD -5001 3")) << text.toStdString();

    // The cancelled LINE first, then the one ended with Enter.
    const int cancelled = text.indexOf("KVTCMD -5002 0");
    const int done = text.indexOf("KVTCMD 5100 0");
    EXPECT_GE(cancelled, 0) << text.toStdString();
    EXPECT_GT(done, cancelled) << text.toStdString();

    const QString unknownByLisp = after("(command \"FROBNICATE\")");
    EXPECT_TRUE(unknownByLisp.contains("Unrecognized command FROBNICATE.")) << text.toStdString();
    EXPECT_TRUE(unknownByLisp.contains("; error:")) << text.toStdString();
    EXPECT_TRUE(after("(command \"_LINE\" \"1,1\")").contains("; error: Function cancelled"))
        << text.toStdString();
}
