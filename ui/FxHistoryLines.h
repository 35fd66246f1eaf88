// The lines of a drawing's command history as the person reads them. A block of the history
// document may hold several lines (a prompt shows its options on a line of their own above it),
// so the lines are counted, and the history trimmed, by the line separators as well as the blocks.
// The count is kept on the document and taken up again after an edit made here; a document edited
// elsewhere is counted afresh.
#pragma once

class QTextDocument;

// The lines the history holds.
int FxHistoryLineCount(QTextDocument* history);
// The lines from the block of that number to the end, and the count the document then holds,
// given the lines held before that block: called after lines were appended there.
void FxHistoryLinesAppended(QTextDocument* history, int linesBefore, int firstBlock);
// Removes the oldest blocks until at most the limit of lines is left; a block whose lines would
// cross the limit goes as a whole.
void FxTrimHistoryLines(QTextDocument* history, int limit);
