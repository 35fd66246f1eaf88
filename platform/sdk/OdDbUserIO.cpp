/*
 * Gives the input requests of the two user-input classes a default body that looks at none of its
 * arguments and throws OdEdCancel. A command run with such an input therefore unwinds at its first
 * request, on the same path as a cancel, and never has to test a return value for "not asked".
 */
#include "OdDbUserIO.h"

#include "OdEdCancel.h"
#include "OdRxClass.h"

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdEdInputTracker, OdRxObject)
ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdEdPointTracker, OdEdInputTracker)
ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdDbUserIO, OdEdUserIO)

// A user input that cannot ask ends the command as if the user had cancelled.
int OdEdUserIO::getKeyword(const OdString&, const OdString&, int, int, OdEdInputTracker*) {
    throw OdEdCancel();
}

int OdEdUserIO::getInt(const OdString&, int, int, const OdString&, OdEdInputTracker*) {
    throw OdEdCancel();
}

double OdEdUserIO::getReal(const OdString&, int, double, const OdString&, OdEdInputTracker*) {
    throw OdEdCancel();
}

OdString OdEdUserIO::getFilePath(const OdString&, int, const OdString&, const OdString&, const OdString&,
                                 const OdString&, const OdString&, OdEdInputTracker*) {
    throw OdEdCancel();
}

// A default point passed in is not answered either: a caller that could go on with its default has
// to catch the cancel.
OdGePoint3d OdDbUserIO::getPoint(const OdString&, int, const OdGePoint3d*, const OdString&,
                                 OdEdPointTracker*) {
    throw OdEdCancel();
}

double OdDbUserIO::getAngle(const OdString&, int, double, const OdString&, OdEdInputTracker*) {
    throw OdEdCancel();
}

double OdDbUserIO::getDist(const OdString&, int, double, const OdString&, OdEdInputTracker*) {
    throw OdEdCancel();
}

OdCmColor OdDbUserIO::getColor(const OdString&, int, const OdCmColor*, const OdString&, OdEdInputTracker*) {
    throw OdEdCancel();
}

// Throws, where pickfirst() answers a null pointer for the same lack of a selection.
OdDbSelectionSetPtr OdDbUserIO::select(const OdString&, int, const OdDbSelectionSet*, const OdString&,
                                       const OdResBuf*) {
    throw OdEdCancel();
}
