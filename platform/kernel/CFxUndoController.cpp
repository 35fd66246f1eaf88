/*
 * Defines the class's runtime description with no pseudo-constructor to create instances.
 */
#include "CFxUndoController.h"

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(CFxUndoController, OdDbUndoController)
