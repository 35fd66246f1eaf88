// Starts the real program offscreen on a drawing with the test extension loaded, and opens,
// lists, saves, saves under a new name and closes drawings from LISP through it.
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

TEST(ExtensionDocumentsEndToEnd, OpenListSaveSaveAsAndClose) {
    ASSERT_TRUE(QFileInfo::exists(kProbe)) << kProbe.toStdString();
    const FxProgramHome home;
    // The two drawings the extension works on, written by the program itself.
    const FxProgramHome::Run first =
        home.Start({"-nologo"},
                   home.WithTestEvents(home.Environment(),
                                       {"save " + home.Path("b.dxf"), "save " + home.Path("a.dxf"), "quit"}));
    ASSERT_TRUE(first.finished) << first.output.toStdString();
    ASSERT_TRUE(QFileInfo::exists(home.Path("a.dxf")) && QFileInfo::exists(home.Path("b.dxf")))
        << first.output.toStdString();

    // Extensions load into one drawing at a time: each newly opened drawing loads the test
    // extension again. Each drawing has its own command window: its text is written out before
    // another drawing becomes the active one.
    const QString load = "(loadext \"" + kProbe + "\")";
    const auto output = [&home](const char* name) { return "output " + home.Path(name); };
    const QStringList events =
        FxTypedEntries({load, "(setvar \"ISAVEBAK\" 1)", "(kvtsave)", "(kvtopen \"b.dxf\" 0)", load,
                        "(kvtdoclist)", "(kvtsaveas \"c.dxf\")"}) +
        QStringList{output("b.txt")} + FxTypedEntries({"(kvtclose 0)", "(kvtdoclist)"}) +
        QStringList{output("a.txt")} +
        FxTypedEntries({"(kvtopen \"c.dxf\" 0)", load, "(kvtdoclist)", "(kvtopen \"none.dxf\" 0)"}) +
        QStringList{output("c.txt"), "quit"};
    const FxProgramHome::Run run =
        home.Start({"-nologo", "a.dxf"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0);

    const QString text =
        ReadText(home.Path("a.txt")) + ReadText(home.Path("b.txt")) + ReadText(home.Path("c.txt"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    // The line after each typed entry, counted from the given occurrence of the entry.
    const auto after = [&lines](const QString& typed, int occurrence = 1) {
        int at = -1;
        for (int i = 0; i < occurrence; ++i)
            at = lines.indexOf("Command: " + typed, at + 1);
        return at >= 0 && at + 1 < lines.size() ? lines[at + 1] : QStringLiteral("(not typed)");
    };
    const QString a = home.Path("a.dxf"), b = home.Path("b.dxf"), c = home.Path("c.dxf");
    EXPECT_EQ(after("(kvtsave)"), "5100") << text.toStdString();
    EXPECT_TRUE(QFileInfo::exists(home.Path("a.bak"))) << text.toStdString();
    // The extension's answer goes to the drawing active by then, the one just opened: the first
    // window shows nil, and the list in the new one shows the drawing.
    EXPECT_EQ(after("(kvtdoclist)", 2), QString("((0 . \"%1\") (1 . \"%2\"))").arg(a, b))
        << text.toStdString();
    EXPECT_EQ(after("(kvtsaveas \"c.dxf\")"), "5100") << text.toStdString();
    EXPECT_TRUE(ReadText(c).remove(QLatin1Char('\r')).startsWith("  0\nSECTION"))
        << ReadText(c).left(200).toStdString();
    // The list in the first drawing's window once the drawing saved as c.dxf was closed.
    EXPECT_EQ(after("(kvtdoclist)", 1), QString("((0 . \"%1\"))").arg(a)) << text.toStdString();
    // The drawing saved as DXF reads back in.
    EXPECT_EQ(after("(kvtdoclist)", 3), QString("((0 . \"%1\") (1 . \"%2\"))").arg(a, c))
        << text.toStdString();
    EXPECT_EQ(after("(kvtopen \"none.dxf\" 0)"), "-5001") << text.toStdString();
}
