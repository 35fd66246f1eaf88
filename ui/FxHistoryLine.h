#pragma once
// A line of the command window's history put in as formatted text when it holds only the little
// markup the program's own prompts use: parsing it as HTML costs several times more, and a
// script writes thousands of lines.

#include <QString>

class QTextCursor;

// Inserts the line at the cursor when its markup is only bold, italic, underline and font-colour
// tags, line breaks and the entities &raquo; &amp; &lt; &gt; &quot; and &#N;, and its text has no whitespace
// that HTML would collapse; the text and formats are those the HTML would give. False, with
// nothing inserted, for any other line.
bool FxInsertMarkedLine(QTextCursor& cursor, const QString& line);
