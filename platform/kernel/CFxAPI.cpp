#include "CFxAPI.h"
#include "kvt_resbufW.h"

kvt_resbufA* CFxAPI::BuildListA(int type, ...) {
    va_list args;
    va_start(args, type);
    kvt_resbufA* chain = VBuildListA(type, args);
    va_end(args);
    return chain;
}

kvt_resbufW* CFxAPI::BuildListW(int type, ...) {
    va_list args;
    va_start(args, type);
    kvt_resbufW* chain = VBuildListW(type, args);
    va_end(args);
    return chain;
}

int CFxAPI::GetResBuf(kvt_resbufW* chain, int restype, kvt_resbufW*& found) {
    for (found = chain; found; found = found->next)
        if (found->restype == restype)
            return 5100;
    return -5001;
}
