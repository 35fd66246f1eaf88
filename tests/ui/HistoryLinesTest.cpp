// The lines of a command history as they are read, and its trim to a limit of them.
#include "FxHistoryLines.h"

#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Appends a block of the given lines, as the command window appends an entry.
void Append(QTextDocument& history, const QStringList& lines) {
    const bool empty = history.isEmpty();
    const int before = empty ? 0 : FxHistoryLineCount(&history);
    const int first = empty ? 0 : history.blockCount();
    QTextCursor cursor(&history);
    cursor.movePosition(QTextCursor::End);
    if (!empty)
        cursor.insertBlock();
    cursor.insertText(lines.join(QChar::LineSeparator));
    FxHistoryLinesAppended(&history, before, first);
}

TEST(HistoryLines, ALineSeparatorCountsAsALineAndAnEditElsewhereIsCountedAfresh) {
    QTextDocument history;
    Append(history, {"Command: LINE"});
    Append(history, {"Options: [Undo] or", "Specify next point:"});
    EXPECT_EQ(FxHistoryLineCount(&history), 3);
    // An edit that did not report here (a block put in at the top) is found by its shape.
    QTextCursor top(&history);
    top.insertText(QStringLiteral("a") + QChar(QChar::LineSeparator) + QStringLiteral("b"));
    top.insertBlock();
    EXPECT_EQ(FxHistoryLineCount(&history), 5);
}

TEST(HistoryLines, TheOldestWholeBlocksGoUntilTheLimitHolds) {
    QTextDocument history;
    Append(history, {"one"});
    Append(history, {"two", "three"});
    Append(history, {"four"});
    Append(history, {"five", "six"});
    FxTrimHistoryLines(&history, 4);
    EXPECT_EQ(history.toPlainText().toStdString(), "four\nfive\nsix") << "three would cut a block";
    EXPECT_EQ(FxHistoryLineCount(&history), 3);
    FxTrimHistoryLines(&history, 3);
    EXPECT_EQ(history.blockCount(), 2) << "within the limit nothing goes";
}

} // namespace
