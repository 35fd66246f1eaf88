/*
 * Gives one table of typed setting names that other code expands with an X of its own, so that
 * declarations and definitions for the settings can come from the same rows. Nothing is declared
 * here by itself: ODDB_REGISTRY_VARIABLES has to be handed a macro of two arguments, which is then
 * applied to the rows from top to bottom. The includes serve the types named in the rows, such as
 * OdDb::LineWeight and OdString, which must be known wherever the table is expanded. Adding,
 * removing or retyping a row therefore changes every expansion at once.
 */
#pragma once
// The registry variables: settings of the host program that the SDK reads through the host
// services (OdDbHostAppServices::get<NAME>) and changes through them (set<NAME>), one row each:
// X(type, NAME). The host keeps their values; the base services keep none and answer neutrally.

#include "OdDbEnums.h"
#include "OdString.h"

// With X(type, NAME) defined as "type get##NAME() const;", the row X(short, OSMODE) becomes "short
// getOSMODE() const;". Names are pasted as spelled, so case counts: R12SaveDeviation gives
// getR12SaveDeviation. A name may stand in one row only, as a second row would declare the same
// function twice. A type with a bare comma in it, such as a template of two arguments, would be
// split into two macro arguments and needs a typedef first. Every row but the last ends in a
// backslash with nothing after it; without it the table stops there, and a line comment inside a
// row would swallow the rows below.
#define ODDB_REGISTRY_VARIABLES(X)                                                                           \
    X(bool, ATTREQ)                                                                                          \
    X(bool, ATTDIA)                                                                                          \
    X(bool, BLIPMODE)                                                                                        \
    X(bool, DELOBJ)                                                                                          \
    X(bool, FILEDIA)                                                                                         \
    X(short, COORDS)                                                                                         \
    X(short, DRAGMODE)                                                                                       \
    X(short, OSMODE)                                                                                         \
    X(bool, PICKFIRST)                                                                                       \
    X(short, PICKBOX)                                                                                        \
    X(short, PICKSTYLE)                                                                                      \
    X(double, LWDISPSCALE)                                                                                   \
    X(OdDb::LineWeight, LWDEFAULT)                                                                           \
    X(OdString, FONTALT)                                                                                     \
    X(short, PLINETYPE)                                                                                      \
    X(bool, SAVEROUNDTRIP)                                                                                   \
    X(OdDb::ProxyImage, PROXYSHOW)                                                                           \
    X(bool, TEXTFILL)                                                                                        \
    X(unsigned long, PREVIEW_WIDTH)                                                                          \
    X(unsigned long, PREVIEW_HEIGHT)                                                                         \
    X(short, GRIPHOVER)                                                                                      \
    X(short, GRIPOBJLIMIT)                                                                                   \
    X(short, GRIPTIPS)                                                                                       \
    X(short, HPASSOC)                                                                                        \
    X(OdString, LOCALROOTPREFIX)                                                                             \
    X(short, LOGFILEMODE)                                                                                    \
    X(unsigned long, MAXHATCHDENSITY)                                                                        \
    X(short, FIELDDISPLAY)                                                                                   \
    X(double, R12SaveDeviation)                                                                              \
    X(short, R12SaveAccuracy)                                                                                \
    X(short, AcisSaveAsMode)                                                                                 \
    X(short, UCSVIEW)                                                                                        \
    X(bool, SAVEDWGCHECKSUM)                                                                                 \
    X(short, GRIPBLOCK)                                                                                      \
    X(short, GRIPCOLOR)                                                                                      \
    X(short, GRIPDYNCOLOR)                                                                                   \
    X(short, GRIPHOT)                                                                                        \
    X(short, GRIPS)                                                                                          \
    X(short, GRIPSIZE)                                                                                       \
    X(short, SAVEFIDELITY)                                                                                   \
    X(bool, DWFOSNAP)                                                                                        \
    X(bool, DGNOSNAP)                                                                                        \
    X(short, THUMBSIZE)                                                                                      \
    X(short, PUBLISHHATCH)                                                                                   \
    X(short, OPENPARTIAL)                                                                                    \
    X(double, DGNIMPORTMAX)                                                                                  \
    X(bool, PDFOSNAP)                                                                                        \
    X(short, XFADECTL)                                                                                       \
    X(bool, PLINECACHE)                                                                                      \
    X(bool, DxfTextAdjustAlignment)
