/*
 * Registers the geometry clipper as a run-time class whose parent is CFxGeometryClipper.
 */
#include "CFxGeometryClipperImpl.h"

#include "OdRxClass.h"
#include "OdRxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(CFxGeometryClipperImpl, CFxGeometryClipper,
                         OdRxObjectImpl<CFxGeometryClipperImpl>::createObject())
