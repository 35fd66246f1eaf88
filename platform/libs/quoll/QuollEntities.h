// The LISP functions on the entities and dictionaries of the drawing: entget (with an optional
// list of applications), entmod, entmake, entnext, entlast, entdel, entupd, handent,
// namedobjdict, dictsearch and dictnext, and the table functions tblnext, tblsearch and tblobjname.
// They work through the host's extension interface;
// object data chains are association lists such as ((0 . "LINE") (10 1.0 2.0 0.0) ...), with the
// extended data as (-3 ("APP" (1000 . "text")) ...). A failure gives nil.
#pragma once

#include "QuollValue.h"

#include <functional>
#include <vector>

struct kvt_resbufW;
class QuollEngine;

namespace quoll {
struct BuiltinEntry {
    const char16_t* name;
    QuollBuiltin function;
};
const std::vector<BuiltinEntry>& EntityBuiltins();
// Hands the data chain of an association list ((0 . "LINE") (8 . "0") (-3 ("APP" ...)) ...) to
// use, for the length of the call; nil gives a null chain. Raises QuollError for a bad group.
void WithDataChain(QuollEngine& engine, const QuollPtr& list, const std::function<void(const kvt_resbufW*)>& use);
// The LISP functions on selections: ssget, sslength, ssname, ssadd, ssdel, ssmemb and entsel.
const std::vector<BuiltinEntry>& SelectionBuiltins();
} // namespace quoll
