#pragma once
// Helpers of dimension styles: the names of arrow blocks, and the single fit setting that older
// drawings keep in place of the two newer ones.

#include "OdDbObjectId.h"
#include "OdString.h"

class OdDmUtil {
public:
    // The name of the arrow block; empty for the closed filled arrow (a null id) and for an id
    // that is no block.
    static OdString arrowName(const OdDbObjectId& arrowBlockId);
    // The fit setting DIMFIT of the arrow-and-text fit DIMATFIT (0 to 3) and the text movement
    // DIMTMOVE: text moved with a leader gives 4, moved freely 5, else the fit itself.
    static int dimfit(int dimatfit, int dimtmove);
};
