// Starts the real program offscreen and types entmake calls that make a closed polyline from its
// vertices, define a block and insert it with two attributes; the saved drawing holds them all
// and reads back into the program unchanged.
#include "FxProgramHome.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The lines of the command window that follow the last time the line was typed, up to the next
// prompt.
QString AnswerTo(const QString& text, const QString& typed) {
    const int at = text.lastIndexOf(typed);
    if (at < 0)
        return QString();
    const int start = text.indexOf('\n', at) + 1;
    const int end = text.indexOf(QStringLiteral("Command:"), start);
    return text.mid(start, end < 0 ? -1 : end - start).trimmed();
}

// Each entity of the ENTITIES section as its kind and groups, handles and owners left out (a
// drawing read back may give the block markers other handles).
QStringList Summary(const QString& path) {
    QStringList found;
    for (const FxDxfEntity& entity : FxDxfEntities(path)) {
        QStringList groups{entity.kind};
        for (const auto& group : entity.groups)
            if (group.first != "5" && group.first != "330")
                groups << group.first + "=" + group.second;
        found << groups.join(' ');
    }
    return found;
}

// The kinds of the entities between the BLOCK of that name and its ENDBLK.
QStringList BlockContent(const QString& path, const QString& name) {
    const QStringList lines = FxTrimmedLines(path);
    QStringList kinds;
    bool inBlock = false;
    for (int i = 0; i + 1 < lines.size(); i += 2) {
        if (lines[i] != "0")
            continue;
        const QString kind = lines[i + 1];
        if (kind == "BLOCK") {
            inBlock = false;
            for (int j = i + 2; j + 1 < lines.size() && lines[j] != "0"; j += 2)
                inBlock = inBlock || (lines[j] == "2" && lines[j + 1] == name);
        } else if (kind == "ENDBLK") {
            inBlock = false;
        } else if (inBlock) {
            kinds << kind;
        }
    }
    return kinds;
}

QString Value(const FxDxfEntity& entity, const QString& code) {
    for (const auto& group : entity.groups)
        if (group.first == code)
            return group.second;
    return QString();
}

} // namespace

TEST(ComplexEntityLispEndToEnd, PolylineBlockAndReferenceWithAttributesThroughEntmake) {
    const FxProgramHome home;
    const QString endBlock = "(entmake '((0 . \"ENDBLK\")))";
    const QStringList typed = {
        "(entmake '((0 . \"POLYLINE\") (66 . 1) (70 . 1)))",
        "(entmake '((0 . \"VERTEX\") (10 0.0 0.0 0.0)))",
        "(entmake '((0 . \"VERTEX\") (10 40.0 0.0 0.0)))",
        "(entmake '((0 . \"VERTEX\") (10 40.0 30.0 0.0)))",
        "(entmake '((0 . \"SEQEND\")))",
        "(entmake '((0 . \"BLOCK\") (2 . \"DOOR\") (70 . 0) (10 0.0 0.0 0.0)))",
        "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 0.0 20.0 0.0)))",
        "(entmake '((0 . \"CIRCLE\") (10 0.0 10.0 0.0) (40 . 5.0)))",
        endBlock,
        "(entmake '((0 . \"INSERT\") (2 . \"DOOR\") (66 . 1) (10 60.0 5.0 0.0)))",
        "(entmake '((0 . \"ATTRIB\") (10 62.0 5.0 0.0) (40 . 2.5) (1 . \"D-101\") (2 . \"NUMBER\")))",
        "(entmake '((0 . \"ATTRIB\") (10 62.0 1.0 0.0) (40 . 2.5) (1 . \"OAK\") (2 . \"WOOD\")))",
        "(entmake '((0 . \"SEQEND\")))",
        "(entmake '((0 . \"SEQEND\")))",
    };
    QStringList events = FxTypedEntries(typed);
    events << "save " + home.Path("made.dxf") << "output " + home.Path("output.txt") << "quit";
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();

    const QString text = ReadText(home.Path("output.txt"));
    EXPECT_EQ(AnswerTo(text, endBlock), "\"DOOR\"") << text.toStdString();
    EXPECT_EQ(AnswerTo(text, typed.last()), "nil") << "a SEQEND with nothing pending is refused";

    const QString made = home.Path("made.dxf");
    const QList<FxDxfEntity> entities = FxDxfEntities(made);
    QStringList kinds;
    for (const FxDxfEntity& entity : entities)
        kinds << entity.kind;
    EXPECT_EQ(kinds, (QStringList{"POLYLINE", "VERTEX", "VERTEX", "VERTEX", "SEQEND", "INSERT", "ATTRIB",
                                  "ATTRIB", "SEQEND"}));
    ASSERT_EQ(entities.size(), 9);
    EXPECT_EQ(Value(entities[0], "70").toInt() & 1, 1) << "closed";
    EXPECT_EQ(Value(entities[2], "10").toDouble(), 40.0);
    EXPECT_EQ(Value(entities[3], "20").toDouble(), 30.0);
    EXPECT_EQ(Value(entities[5], "2"), "DOOR");
    EXPECT_EQ(Value(entities[6], "1"), "D-101");
    EXPECT_EQ(Value(entities[7], "2"), "WOOD");
    EXPECT_EQ(BlockContent(made, "DOOR"), (QStringList{"LINE", "CIRCLE"}));

    // Read back and saved again, the drawing is the same.
    const FxProgramHome::Run again =
        home.Start({"-nologo", made},
                   home.WithTestEvents(home.Environment(), {"save " + home.Path("again.dxf"), "quit"}));
    ASSERT_TRUE(again.finished) << again.output.toStdString();
    EXPECT_EQ(Summary(home.Path("again.dxf")), Summary(made));
    EXPECT_EQ(BlockContent(home.Path("again.dxf"), "DOOR"), (QStringList{"LINE", "CIRCLE"}));
}
