/*
 * Looks up an arrow block's name and folds two fit settings into one.
 */
#include "OdDmUtil.h"

#include "OdDbBlockTableRecord.h"

OdString OdDmUtil::arrowName(const OdDbObjectId& arrowBlockId) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(arrowBlockId.openObject());
    return block ? block->getName() : OdString();
}

// A dimatfit of 3 gives 4 with dimtmove 1, but stays 3 with dimtmove 0.
int OdDmUtil::dimfit(int dimatfit, int dimtmove) {
    switch (dimtmove) {
    case 1:
        return 4;
    case 2:
        return 5;
    default:
        return dimatfit;
    }
}
