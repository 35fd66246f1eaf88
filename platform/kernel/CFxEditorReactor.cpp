/*
 * Defines the reactor's run-time class record as a child of OdEditorReactor.
 */
#include "CFxEditorReactor.h"

#include "OdRxClass.h"

ODRX_NO_CONS_DEFINE_MEMBERS(CFxEditorReactor, OdEditorReactor)
