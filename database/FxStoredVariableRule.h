#pragma once
// The rule a host variable's value read from a settings file must pass: the one its setter applies
// to a value set by name (SETVAR, setvar), so that a file cannot give a value that no person could
// set. A value that fails it is damage of the file.

#include <QString>
#include <QVariant>

// Why the value of the key ("variables/APERTURE") is refused: "is out of its range, 1 to 50",
// "does not fit a 16-bit integer", "is neither 0 nor 1" ...; empty when it is taken, and for a key
// that is no host variable the settings load reads. The value must be of the variable's kind (a
// whole number that the type holds, a finite number, 0 or 1 for an on/off variable) and pass the
// variable's rule of the table. A rule that looks outside the value (a folder that must exist) is
// left to the setter: what the disk holds at a start is no damage of the file.
QString FxStoredVariableRefusal(const QString& key, const QVariant& value);
