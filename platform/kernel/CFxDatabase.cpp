#include "CFxDatabase.h"

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(CFxDatabase, OdDbDatabase)
