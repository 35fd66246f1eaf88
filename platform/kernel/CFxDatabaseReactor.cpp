/*
 * Defines the runtime class members of CFxDatabaseReactor, derived from OdDbDatabaseReactor.
 */
#include "CFxDatabaseReactor.h"

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(CFxDatabaseReactor, OdDbDatabaseReactor)
