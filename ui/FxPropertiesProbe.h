// The test aid's walk through the Properties palette's panel.
#pragma once

#include <QStringList>

class CDeZurerevoziWindow;
class QWidget;

// Lists the panel's rows ("row <category>/<name>: <shown value>"), picks the class filter's entry
// of that text, types the value into the row of that name and presses Enter, then lists the rows
// of the picked entry and of every other entry of the filter.
QStringList FxProbePropertyPanel(CDeZurerevoziWindow& palette, const QString& entry, const QString& rowName,
                                 const QString& typed);
// What the palette shows now, as a person reads it: "filter <entry>" for the class filter's current
// entry, then the rows; a value that does not fit its field is followed by "cut <name>", an editor
// that reaches past the palette's right edge by "past edge <name>".
QStringList FxReadPropertyPanel(CDeZurerevoziWindow& palette);
// The value editor of the palette's row whose name reads so (a field or a list); null when there
// is none.
QWidget* FxPropertyRowEditor(CDeZurerevoziWindow& palette, const QString& rowName);
