#include "FxHistoryLines.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVariant>

namespace {

// The count, with the shape of the document it was taken from: another shape means an edit that
// did not report here.
const char kCountProperty[] = "fxHistoryLineCount";

int LinesOf(const QTextBlock& block) {
    return block.text().count(QChar::LineSeparator) + 1;
}

void Remember(QTextDocument* history, int lines) {
    history->setProperty(kCountProperty,
                         QVariantList{lines, history->blockCount(), history->characterCount()});
}

int LinesFrom(QTextBlock block) {
    int lines = 0;
    for (; block.isValid(); block = block.next())
        lines += LinesOf(block);
    return lines;
}

} // namespace

int FxHistoryLineCount(QTextDocument* history) {
    const QVariantList known = history->property(kCountProperty).toList();
    if (known.size() == 3 && known[1].toInt() == history->blockCount() &&
        known[2].toInt() == history->characterCount())
        return known[0].toInt();
    const int lines = LinesFrom(history->begin());
    Remember(history, lines);
    return lines;
}

void FxHistoryLinesAppended(QTextDocument* history, int linesBefore, int firstBlock) {
    Remember(history, linesBefore + LinesFrom(history->findBlockByNumber(firstBlock)));
}

void FxTrimHistoryLines(QTextDocument* history, int limit) {
    const int lines = FxHistoryLineCount(history);
    if (lines <= limit)
        return;
    // Only the blocks that go are read: the walk stops once enough lines are taken.
    int removed = 0;
    QTextBlock kept = history->begin();
    while (kept.isValid() && lines - removed > limit) {
        removed += LinesOf(kept);
        kept = kept.next();
    }
    QTextCursor oldest(history);
    oldest.movePosition(QTextCursor::Start);
    if (kept.isValid())
        oldest.setPosition(kept.position(), QTextCursor::KeepAnchor);
    else
        oldest.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    oldest.removeSelectedText();
    Remember(history, kept.isValid() ? lines - removed : FxHistoryLineCount(history));
}
