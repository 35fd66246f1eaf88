// (ssget [mode] [point [point]] [filter]): a new selection set through the host's SsGetW, or nil
// when nothing was selected. The mode string is the host's ("X", "W", "CP", "_L", "+L:S" ...);
// "C" and "W" take two corners, "CP", "WP" and "F" a list of points, no mode a single point; the
// filter is an association list such as ((0 . "CIRCLE") (-4 . "<OR") (8 . "0") (8 . "L1") (-4 . "OR>")).
// sslength, ssname, ssadd, ssdel and ssmemb work on the sets by name; (entsel [prompt]) picks one
// entity and gives (<Entity name> (x y z)).
#include "QuollEntities.h"
#include "QuollArgs.h"

#include "CFxAPI.h"
#include "QuollEngine.h"
#include "kvt_resbufW.h"

#include <QString>

#include <deque>

namespace {

constexpr int kRtNorm = 5100;
constexpr int kRtCancel = -5002;
constexpr int kPoint3d = 5009;

using quoll::IsPoint;

void ToPoint(const QuollPtr& value, double* point) {
    point[0] = value->items[0]->Number();
    point[1] = value->items[1]->Number();
    point[2] = value->items.size() > 2 ? value->items[2]->Number() : 0.0;
}

[[noreturn]] void BadPoint(QuollEngine& engine, const QuollPtr& value) {
    throw QuollError("bad argument type: point " + quoll::Utf8(engine.Show(value, false)));
}

// The mode names a list of points ("CP", "WP", "F") or two corners ("C", "W"); "CL" neither.
bool TakesPointList(const QString& mode) {
    return !mode.contains("CL") && (mode.contains("CP") || mode.contains("WP") || mode.contains("F"));
}

bool TakesCorners(const QString& mode) {
    return !mode.contains("CL") && !TakesPointList(mode) && (mode.contains("C") || mode.contains("W"));
}

QuollPtr SsGet(QuollEngine& engine, const QuollArgs& args) {
    if (args.size() > 4)
        throw QuollError("too many arguments");
    size_t next = 0;
    std::u16string mode;
    if (next < args.size() && args[next]->kind == QuollValue::kString)
        mode = args[next++]->text;
    const QString upper = QString::fromStdU16String(mode).toUpper();

    double first[3] = {0, 0, 0};
    double second[3] = {0, 0, 0};
    const void* firstArgument = nullptr;
    const void* secondArgument = nullptr;
    std::deque<kvt_resbufW> chain;
    if (TakesPointList(upper) && next < args.size() && !quoll::IsNil(args[next])) {
        const QuollPtr& list = args[next++];
        if (list->kind != QuollValue::kList || list->items.size() > quoll::kMaxListLength)
            BadPoint(engine, list);
        for (const QuollPtr& item : list->items) {
            if (!IsPoint(item))
                BadPoint(engine, item);
            chain.emplace_back();
            chain.back() = kvt_resbufW{};
            chain.back().restype = kPoint3d;
            ToPoint(item, chain.back().value.point);
            if (chain.size() > 1)
                chain[chain.size() - 2].next = &chain.back();
        }
        firstArgument = chain.empty() ? nullptr : &chain.front();
    } else if (next < args.size() && IsPoint(args[next])) {
        ToPoint(args[next++], first);
        firstArgument = first;
        if (TakesCorners(upper) && next < args.size() && IsPoint(args[next])) {
            ToPoint(args[next++], second);
            secondArgument = second;
        }
    }
    const QuollPtr filter = next < args.size() ? args[next++] : quoll::Nil();
    if (next < args.size())
        throw QuollError("too many arguments");

    int64_t name[2] = {0, 0};
    int status = 0;
    quoll::WithDataChain(engine, filter, [&](const kvt_resbufW* filterChain) {
        status = engine.Api().SsGetW(mode.c_str(), firstArgument, secondArgument, filterChain, name);
    });
    return status == kRtNorm ? quoll::Name(QuollValue::kSelectionSet, name) : quoll::Nil();
}

using quoll::Arity;
using quoll::BadArgument;

const int64_t* SetArg(QuollEngine& engine, const QuollPtr& value) {
    if (value->kind != QuollValue::kSelectionSet)
        BadArgument(engine, "lselsetp", value);
    return value->name;
}

const int64_t* EntityArg(QuollEngine& engine, const QuollPtr& value) {
    if (value->kind != QuollValue::kEntityName)
        BadArgument(engine, "lentityp", value);
    return value->name;
}

// (sslength ss): the number of members, or nil for a set that is gone.
QuollPtr SsLength(QuollEngine& engine, const QuollArgs& args) {
    Arity(args, 1, 1);
    int32_t count = 0;
    return engine.Api().SsLength(SetArg(engine, args[0]), &count) == kRtNorm ? quoll::Int(count)
                                                                             : quoll::Nil();
}

// (ssname ss index): the member at the index (0 first), or nil outside the set.
QuollPtr SsName(QuollEngine& engine, const QuollArgs& args) {
    Arity(args, 2, 2);
    const int64_t* set = SetArg(engine, args[0]);
    if (!args[1]->IsNumber())
        BadArgument(engine, "numberp", args[1]);
    const double index = args[1]->Number();
    if (index < -2147483648.0 || index > 2147483647.0)
        return quoll::Nil();
    int64_t name[2] = {0, 0};
    return engine.Api().SsName(set, static_cast<int32_t>(index), name) == kRtNorm
               ? quoll::Name(QuollValue::kEntityName, name)
               : quoll::Nil();
}

// (ssadd [ename [ss]]): the set with the entity added (a new set without one), or nil.
QuollPtr SsAdd(QuollEngine& engine, const QuollArgs& args) {
    Arity(args, 0, 2);
    const int64_t* entity = args.empty() ? nullptr : EntityArg(engine, args[0]);
    const int64_t* set = args.size() < 2 ? nullptr : SetArg(engine, args[1]);
    int64_t result[2] = {0, 0};
    return engine.Api().SsAdd(entity, set, result) == kRtNorm ? quoll::Name(QuollValue::kSelectionSet, result)
                                                              : quoll::Nil();
}

// (ssdel ename ss): the set without the entity, or nil when it did not hold it.
QuollPtr SsDel(QuollEngine& engine, const QuollArgs& args) {
    Arity(args, 2, 2);
    const int64_t* entity = EntityArg(engine, args[0]);
    return engine.Api().SsDel(entity, SetArg(engine, args[1])) == kRtNorm ? args[1] : quoll::Nil();
}

// (ssmemb ename ss): the name when the set holds the entity, else nil.
QuollPtr SsMemb(QuollEngine& engine, const QuollArgs& args) {
    Arity(args, 2, 2);
    const int64_t* entity = EntityArg(engine, args[0]);
    return engine.Api().SsMemb(entity, SetArg(engine, args[1])) == kRtNorm ? args[0] : quoll::Nil();
}

// (entsel [prompt]): (<Entity name> (x y z)) with the pick point in the UCS, nil for a pick of
// nothing; Escape ends the evaluation.
QuollPtr EntSel(QuollEngine& engine, const QuollArgs& args) {
    Arity(args, 0, 1);
    std::u16string prompt;
    if (!args.empty() && !quoll::IsNil(args[0])) {
        if (args[0]->kind != QuollValue::kString)
            BadArgument(engine, "stringp", args[0]);
        prompt = args[0]->text;
    }
    int64_t name[2] = {0, 0};
    double point[3] = {0, 0, 0};
    const int status = engine.Api().EntSelW(prompt.c_str(), name, point);
    if (status == kRtCancel)
        throw QuollError("Function cancelled");
    if (status != kRtNorm)
        return quoll::Nil();
    return quoll::List({quoll::Name(QuollValue::kEntityName, name),
                        quoll::List({quoll::Real(point[0]), quoll::Real(point[1]), quoll::Real(point[2])})});
}

} // namespace

namespace quoll {

const std::vector<BuiltinEntry>& SelectionBuiltins() {
    static const std::vector<BuiltinEntry> rows = {
        {u"SSGET", SsGet}, {u"SSLENGTH", SsLength}, {u"SSNAME", SsName}, {u"SSADD", SsAdd},
        {u"SSDEL", SsDel}, {u"SSMEMB", SsMemb},     {u"ENTSEL", EntSel},
    };
    return rows;
}

} // namespace quoll
