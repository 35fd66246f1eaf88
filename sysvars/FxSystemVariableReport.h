#pragma once
// A report of every variable bound by name, as the test aid's "probe sysvars" prints it once a
// drawing is open.

#include <QStringList>

class OdDbDatabase;

// One line per key of the registration table, in its order: "KEY\trw|ro\tvalue". The value is read
// through the dictionary's entry for the drawing, mapped to its by-name form (CTAB as the layout's
// name) and written as text the way the set-variable command reads it; rw means the entry has a
// setter. A key without an entry gives "KEY\tmissing", a read that raises "KEY\terror <code>".
QStringList SystemVariableReport(OdDbDatabase* db);
// The same for the active document's drawing (none when no drawing is open).
QStringList SystemVariableReport();
