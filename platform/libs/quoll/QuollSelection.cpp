// (ssget [mode] [point [point]] [filter]): a new selection set through the host's SsGetW, or nil
// when nothing was selected. The mode string is the host's ("X", "W", "CP", "_L", "+L:S" ...);
// "C" and "W" take two corners, "CP", "WP" and "F" a list of points, no mode a single point; the
// filter is an association list such as ((0 . "CIRCLE") (-4 . "<OR") (8 . "0") (8 . "L1") (-4 . "OR>")).
#include "QuollEntities.h"

#include "CFxAPI.h"
#include "QuollEngine.h"
#include "kvt_resbufW.h"

#include <QString>

#include <deque>

namespace {

constexpr int kRtNorm = 5100;
constexpr int kPoint3d = 5009;

bool IsPoint(const QuollPtr& value) {
    if (value->kind != QuollValue::kList || value->tail || value->items.size() < 2 || value->items.size() > 3)
        return false;
    for (const QuollPtr& item : value->items)
        if (!item->IsNumber())
            return false;
    return true;
}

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

} // namespace

namespace quoll {

const std::vector<BuiltinEntry>& SelectionBuiltins() {
    static const std::vector<BuiltinEntry> rows = {{u"SSGET", SsGet}};
    return rows;
}

} // namespace quoll
