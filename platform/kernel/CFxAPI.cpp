/*
 * Walks a result-buffer chain in order; without a match `found` ends up null.
 */
#include "CFxAPI.h"

CFxAPI::~CFxAPI() = default;

int CFxAPI::GetResBuf(kvt_resbufW* chain, int restype, kvt_resbufW*& found) {
    for (found = chain; found; found = found->next)
        if (found->restype == restype)
            return 5100;
    return -5001;
}
