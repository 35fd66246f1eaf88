#pragma once
// What every holder of extension-API chains needs without an API object: the value kind of a
// restype and the release of a chain made by the host (records, their headers, strings and
// chunks; borrowed wide records are left to their owner).

struct kvt_resbufA;
struct kvt_resbufW;

// The API value type of a DXF group code (5001 real, 5005 string, ...); codes without one give
// themselves.
int FxRestypeValueType(int code);
// Whether records of the API value type hold no value: no result, list marks, nil, T and the
// extended-data mark (-3).
bool FxIsValuelessType(int valueType);
void FxFreeChainA(kvt_resbufA* chain);
void FxFreeChainW(kvt_resbufW* chain);

// A chain of `count` records made in one block that starts with their shared header: linked in
// order, each of restype 0 with an empty value. Each record is still released on its own (with
// its chain, with a part of it, or alone); the block goes with the last of them. Null when count
// is below 1 or memory runs out.
kvt_resbufA* FxNewChainBlockA(int count);
kvt_resbufW* FxNewChainBlockW(int count);
