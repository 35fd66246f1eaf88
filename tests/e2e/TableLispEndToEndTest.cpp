// Starts the real program offscreen and types the LISP table functions: a layer walk, a search,
// a layer made from a list (and refused the second time), then checks what the command window
// showed and what the saved drawing holds.
#include "FxProgramHome.h"

#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The lines of the command window that follow the typed line, up to the next prompt.
QString AnswerTo(const QString& text, const QString& typed) {
    const int at = text.indexOf(typed);
    if (at < 0)
        return QString();
    const int start = text.indexOf('\n', at) + 1;
    const int end = text.indexOf(QStringLiteral("Command:"), start);
    return text.mid(start, end < 0 ? -1 : end - start).trimmed();
}

// The groups of the LAYER record named so in a DXF drawing, code to value; empty when missing.
QMap<QString, QString> LayerOf(const QString& path, const QString& name) {
    QFile file(path);
    QStringList lines;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        while (!in.atEnd())
            lines << in.readLine().trimmed();
    }
    for (int i = 0; i + 1 < lines.size(); i += 2) {
        if (lines[i] != "0" || lines[i + 1] != "LAYER")
            continue;
        QMap<QString, QString> groups;
        for (int j = i + 2; j + 1 < lines.size() && lines[j] != "0"; j += 2)
            groups.insert(lines[j], lines[j + 1]);
        if (groups.value("2") == name)
            return groups;
    }
    return {};
}

} // namespace

TEST(TableLispEndToEnd, TypedTableFunctionsWalkSearchAndMakeLayers) {
    const FxProgramHome home;
    const QString first = "(tblnext \"layer\" 1)";
    const QString search = "(tblsearch \"LTYPE\" \"Continuous\")";
    const QString make =
        "(entmake '((0 . \"LAYER\") (2 . \"WALLS\") (70 . 0) (62 . 1) (6 . \"Continuous\")))";
    const QString again =
        "(list (entmake '((0 . \"LAYER\") (2 . \"WALLS\") (70 . 0) (62 . 1))) (getvar \"ERRNO\"))";
    const QString name = "(tblobjname \"layer\" \"WALLS\")";
    QStringList events = FxTypedEntries({first, search, make, again, name});
    events << "save " + home.Path("layers.dxf") << "output " + home.Path("output.txt") << "quit";
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();

    const QString text = ReadText(home.Path("output.txt"));
    EXPECT_EQ(AnswerTo(text, first), "((0 . \"LAYER\") (2 . \"0\") (70 . 0) (62 . 7) (6 . \"Continuous\"))")
        << text.toStdString();
    EXPECT_EQ(
        AnswerTo(text, search),
        "((0 . \"LTYPE\") (2 . \"Continuous\") (70 . 0) (3 . \"Solid line\") (72 . 65) (73 . 0) (40 . 0.0))")
        << text.toStdString();
    EXPECT_TRUE(AnswerTo(text, make).startsWith("((0 . \"LAYER\") (2 . \"WALLS\")")) << text.toStdString();
    EXPECT_EQ(AnswerTo(text, again), "(nil 77)") << text.toStdString();
    EXPECT_TRUE(AnswerTo(text, name).startsWith("<Entity name: ")) << text.toStdString();

    const QMap<QString, QString> walls = LayerOf(home.Path("layers.dxf"), "WALLS");
    EXPECT_EQ(walls.value("62"), "1");
    EXPECT_EQ(walls.value("6"), "Continuous");
}
