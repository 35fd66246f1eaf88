/*
 * Defines the runtime class members of an extension without methods.
 */
#include "OdDbLayoutPaperPE.h"

#include "OdRxClass.h"

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdDbLayoutPaperPE, OdRxObject)
