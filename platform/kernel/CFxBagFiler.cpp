/*
 * Defines the run-time class members of the abstract filer, without a constructor.
 */
#include "CFxBagFiler.h"

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(CFxBagFiler, OdDbDxfFiler)
