// The test aid's walk through the Properties palette's panel.
#pragma once

#include <QStringList>

class CDeZurerevoziWindow;
class QLineEdit;

// Lists the panel's rows ("row <category>/<name>: <shown value>"), picks the class filter's entry
// of that text, types the value into the row of that name and presses Enter, then lists the rows
// of the picked entry and of every other entry of the filter.
QStringList FxProbePropertyPanel(CDeZurerevoziWindow& palette, const QString& entry, const QString& rowName,
                                 const QString& typed);
// What the palette shows now, as a person reads it: "filter <entry>" for the class filter's current
// entry, then the rows; a value that does not fit its field is followed by "cut <name>".
QStringList FxReadPropertyPanel(CDeZurerevoziWindow& palette);
// The line editor of the palette's row whose name reads so; null when there is none.
QLineEdit* FxPropertyRowEditor(CDeZurerevoziWindow& palette, const QString& rowName);
