// The names of a drawing's symbol table records, for the lists of the editing combo boxes.
#pragma once

#include "OdDbObjectId.h"

#include <QStringList>

// The names of the live records of the table, in table order; none for a null id.
QStringList FxSymbolTableNames(const OdDbObjectId& tableId);
