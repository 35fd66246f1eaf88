/*
 * Scales integers with rounding and releases storage media. ReleaseStgMedium takes one of two
 * paths: with an owner in pUnkForRelease it releases that owner, otherwise FreeMedium frees the
 * data by the kind named in tymed. Either way the record ends up empty, so releasing it again does
 * nothing.
 */
#include "FxOle.h"
#include "FxOwnFilesQt.h"

#include "FxOleAuto.h"
#include "FxStorage.h"
#include "FxWinGdi.h"

#include <cstdint>
#include <limits>

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0)
        return -1;
    // The product of two 32-bit factors fits in 64 bits, so only the quotient needs the range
    // check below.
    const int64_t product = int64_t(number) * numerator;
    int64_t quotient = product / denominator;
    // Division truncates toward zero and the remainder takes the product's sign. For -7 * 1 / 2
    // the quotient is -3 and the remainder -1; twice 1 reaches 2, so the answer becomes -4.
    const int64_t remainder = product % denominator;
    // Half away from zero: twice the remainder reaching the denominator rounds up in size.
    if (remainder != 0 && 2 * (remainder < 0 ? -remainder : remainder) >=
                              (denominator < 0 ? -int64_t(denominator) : denominator))
        quotient += ((product < 0) != (denominator < 0)) ? -1 : 1;
    if (quotient > std::numeric_limits<int>::max() || quotient < std::numeric_limits<int>::min())
        return -1;
    return int(quotient);
}

namespace {

void FreeMedium(STGMEDIUM& medium) {
    switch (medium.tymed) {
    case TYMED_HGLOBAL:
        GlobalFree(medium.hGlobal);
        break;
    case TYMED_FILE:
        // The file is the medium: releasing it asks for its removal (the name itself).
        if (medium.lpszFileName)
            FxRemoveAskedFile(QString::fromUtf16(medium.lpszFileName));
        CoTaskMemFree(medium.lpszFileName);
        break;
    case TYMED_ISTREAM:
        if (medium.pstm)
            medium.pstm->Release();
        break;
    case TYMED_ISTORAGE:
        if (medium.pstg)
            medium.pstg->Release();
        break;
    case TYMED_GDI:
        DeleteObject(reinterpret_cast<HGDIOBJ>(medium.hBitmap));
        break;
    case TYMED_MFPICT:
        // The metafile's handle is stored inside the block, so it must be deleted before
        // GlobalFree discards the block.
        if (auto* picture = static_cast<METAFILEPICT*>(GlobalLock(medium.hMetaFilePict))) {
            DeleteMetaFile(picture->hMF);
            GlobalUnlock(medium.hMetaFilePict);
        }
        GlobalFree(medium.hMetaFilePict);
        break;
    case TYMED_ENHMF:
        DeleteEnhMetaFile(medium.hEnhMetaFile);
        break;
    default:
        break;
    }
}

} // namespace

void ReleaseStgMedium(STGMEDIUM* medium) {
    if (!medium)
        return;
    if (medium->pUnkForRelease) {
        // The owner frees the data; streams and storages still drop the reference handed out.
        if (medium->tymed == TYMED_ISTREAM && medium->pstm)
            medium->pstm->Release();
        else if (medium->tymed == TYMED_ISTORAGE && medium->pstg)
            medium->pstg->Release();
        medium->pUnkForRelease->Release();
    } else {
        FreeMedium(*medium);
    }
    *medium = STGMEDIUM();
}
