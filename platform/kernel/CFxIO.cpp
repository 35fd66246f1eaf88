/*
 * Defines the defaulted constructor and destructor of the abstract reader and writer.
 */
#include "CFxIO.h"

#include "OdDbDatabase.h"

CFxIO::CFxIO() = default;

CFxIO::~CFxIO() = default;
