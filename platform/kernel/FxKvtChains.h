#pragma once
// What every holder of extension-API chains needs without an API object: the value kind of a
// restype and the release of a chain made by the host (records, their headers, strings and
// chunks; borrowed wide records are left to their owner).

struct kvt_resbufA;
struct kvt_resbufW;

// The API value type of a DXF group code (5001 real, 5005 string, ...); codes without one give
// themselves.
int FxRestypeValueType(int code);
void FxFreeChainA(kvt_resbufA* chain);
void FxFreeChainW(kvt_resbufW* chain);
