/*
 * Defines the default geometry tolerance, 1e-10 for both of its values.
 */
#include "OdGeContext.h"

OdGeTol OdGeContext::gTol(1.0e-10, 1.0e-10);
