// Starts the real program offscreen and types LISP that reads, makes, changes, erases and finds
// entities and dictionaries, then checks what the command window showed and what the saved
// drawings hold.
#include "FxProgramHome.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives an empty string, so a run that wrote no output fails the text
// expectations below.
QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The circles of a DXF drawing as "x,y r", in file order.
QStringList CirclesOf(const QString& path) {
    QStringList found;
    for (const FxDxfEntity& entity : FxDxfEntities(path)) {
        if (entity.kind != "CIRCLE")
            continue;
        QString x, y, r;
        for (const auto& group : entity.groups) {
            // Going through a number makes the comparison independent of how the drawing writes
            // its decimals: "20.0" and "20" both become "20".
            const QString value = QString::number(group.second.toDouble());
            if (group.first == "10")
                x = value;
            else if (group.first == "20")
                y = value;
            else if (group.first == "40")
                r = value;
        }
        found << x + "," + y + " " + r;
    }
    return found;
}

// The lines of the command window that follow the typed line, up to the next prompt.
QString AnswerTo(const QString& text, const QString& typed) {
    // The first occurrence counts, so the order of typing matters: "(entnext)" also stands inside
    // the later handent expression, and "(entget (entlast))" inside the later entmod one. Each
    // must first be typed on its own for its answer to be found.
    const int at = text.indexOf(typed);
    if (at < 0)
        return QString();
    const int start = text.indexOf('\n', at) + 1;
    const int end = text.indexOf(QStringLiteral("Command:"), start);
    // Without a further prompt the answer runs to the end of the text.
    return text.mid(start, end < 0 ? -1 : end - start).trimmed();
}

} // namespace

TEST(EntityLispEndToEnd, TypedLispReadsMakesChangesErasesAndFindsEntities) {
    const FxProgramHome home;
    const QString getLine = "(entget (entlast))";
    const QString makeCircle = "(entmake '((0 . \"CIRCLE\") (10 1.0 2.0 0.0) (40 . 2.0)))";
    // The list given to entmod holds just the entity name (group -1) and the new radius. The
    // centre is not passed, so 1,2 in the saved drawing shows that it was kept.
    const QString enlarge = "(entmod (list (assoc -1 (entget (entlast))) '(40 . 5.0)))";
    // progn makes both changes part of one typed expression, which is what lets a single U be
    // expected to take back the circle and its new radius together.
    const QString makeAndChange = "(progn (entmake '((0 . \"CIRCLE\") (10 20.0 0.0 0.0) (40 . 1.0))) "
                                  "(entmod (list (assoc -1 (entget (entlast))) '(40 . 3.0))))";
    const QString lineHandle = "(handent (cdr (assoc 5 (entget (entnext)))))";
    const QString appData = "(dictsearch (namedobjdict) \"APPDATA\")";
    // The empty entry ends LINE, so that the LISP after it is typed at the command prompt.
    QStringList events =
        FxTypedEntries({"LINE", "0,0", "10,5", "", getLine, "(entnext)", lineHandle, makeCircle, enlarge});
    events << "save " + home.Path("made.dxf");
    events << FxTypedEntries({makeAndChange}) << "save " + home.Path("both.dxf");
    events << FxTypedEntries({"U"}) << "save " + home.Path("undone.dxf");
    // After the U, entlast is the first circle again. Its name is kept in c because entdel on the
    // same name later brings the entity back, when entlast could no longer find it.
    events << FxTypedEntries({"(entdel (setq c (entlast)))"}) << "save " + home.Path("erased.dxf");
    events << FxTypedEntries({"(entdel c)"}) << "save " + home.Path("restored.dxf");
    events << FxTypedEntries({appData}) << "output " + home.Path("output.txt") << "quit";
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();

    const QString text = ReadText(home.Path("output.txt"));
    const QString line = AnswerTo(text, getLine);
    EXPECT_TRUE(line.startsWith("((-1 . <Entity name: ")) << line.toStdString();
    for (const char* group : {"(0 . \"LINE\")", "(8 . \"0\")", "(10 0.0 0.0 0.0)", "(11 10.0 5.0 0.0)"})
        EXPECT_TRUE(line.contains(group)) << group << " in " << line.toStdString();
    const QString first = AnswerTo(text, "(entnext)");
    EXPECT_TRUE(first.startsWith("<Entity name: ")) << text.toStdString();
    // The handle read from the first entity must lead back to the same entity name.
    EXPECT_EQ(AnswerTo(text, lineHandle), first);
    EXPECT_TRUE(AnswerTo(text, appData).contains("(0 . \"DICTIONARY\")")) << text.toStdString();

    EXPECT_EQ(CirclesOf(home.Path("made.dxf")), QStringList{"1,2 5"});
    EXPECT_EQ(CirclesOf(home.Path("both.dxf")), (QStringList{"1,2 5", "20,0 3"}));
    EXPECT_EQ(CirclesOf(home.Path("undone.dxf")), QStringList{"1,2 5"}) << "one U takes back both changes";
    EXPECT_EQ(CirclesOf(home.Path("erased.dxf")), QStringList{});
    EXPECT_EQ(CirclesOf(home.Path("restored.dxf")), QStringList{"1,2 5"});
}
