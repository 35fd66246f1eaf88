/*
 * Runs the LISP entity, dictionary and table functions by turning LISP values into the host's
 * linked records and back. Each built-in checks its argument count and types, calls the host, then
 * hands back an entity name, one of its own arguments or an association list. Chains that come
 * from the host pass through TakeDataChain, which releases them after conversion; chains that go
 * to the host are built in LocalChain, which owns their records and texts until the call is over.
 * Both directions pick the union member by the kind RestypeValueType gives for a group code, so
 * Group and AddGroup must agree on the kinds. A host refusal becomes nil, while a malformed list
 * raises an error before the host sees it.
 */
#include "QuollEntities.h"
#include "QuollArgs.h"

#include "CFxAPI.h"
#include "QuollEngine.h"
#include "kvt_resbufW.h"

#include <deque>

namespace {

constexpr int kRtNorm = 5100;
// EntMakeW answers this when a block definition was completed; the block's name then waits to be
// read with GetInputW.
constexpr int kRtKeyword = -5005;
constexpr int kBlockNameSize = 512;
// Splits a chain in two: plain groups come before this record, extended data after it, both when
// reading and when building.
constexpr int kXDataStart = -3;
constexpr int kRegAppName = 1001;

using quoll::Arity;
using quoll::BadArgument;

// The pointer leads into the value itself, so it holds only while the caller's argument list keeps
// that value alive.
const int64_t* NameArg(QuollEngine& engine, const QuollPtr& value) {
    if (value->kind != QuollValue::kEntityName)
        BadArgument(engine, "lentityp", value);
    return value->name;
}

// Returns a reference into the value, not a copy; the built-ins pass its c_str() to the host while
// args still holds it.
const std::u16string& StringArg(QuollEngine& engine, const QuollPtr& value) {
    if (value->kind != QuollValue::kString)
        BadArgument(engine, "stringp", value);
    return value->text;
}

QuollPtr NameValue(const int64_t* name) {
    return quoll::Name(QuollValue::kEntityName, name);
}

// The two kinds stored in value.point: 5002 is read back with two coordinates, 5009 with three.
bool IsPointKind(int kind) {
    return kind == 5002 || kind == 5009;
}

// One group of a data chain as LISP shows it: (code . value), (code x y z) for a point; null for
// a group that has no LISP form (binary chunks).
QuollPtr Group(CFxAPI& api, const kvt_resbufW& rb) {
    // The kind, not the group code, tells which union member is filled; reading another member
    // would give garbage.
    const int kind = api.RestypeValueType(rb.restype);
    const QuollPtr code = quoll::Int(rb.restype);
    switch (kind) {
    case 5001:
    case 5004:
        return quoll::List({code}, quoll::Real(rb.value.real));
    case 5003:
        return quoll::List({code}, quoll::Int(rb.value.shortValue));
    case 5010:
        return quoll::List({code}, quoll::Int(rb.value.longValue));
    case 5005:
    case 5023: {
        std::u16string text;
        // A null pointer gives an empty string, and text beyond kMaxStringLength is cut without an
        // error.
        for (const char16_t* c = rb.value.string; c && *c && text.size() < quoll::kMaxStringLength; ++c)
            text += *c;
        return quoll::List({code}, quoll::String(std::move(text)));
    }
    case 5006:
        return quoll::List({code}, NameValue(rb.value.name));
    default:
        break;
    }
    if (IsPointKind(kind)) {
        // A point becomes a plain list without a dotted tail, the form AddGroup demands when the
        // list comes back.
        QuollArgs items{code, quoll::Real(rb.value.point[0]), quoll::Real(rb.value.point[1])};
        if (kind == 5009)
            items.push_back(quoll::Real(rb.value.point[2]));
        return quoll::List(std::move(items));
    }
    // FromDataChain leaves such a group out, so the list may be shorter than the chain.
    return nullptr;
}

// A data chain as an association list; the extended data as (-3 ("APP" groups...) ...).
QuollPtr FromDataChain(CFxAPI& api, const kvt_resbufW* chain) {
    QuollArgs groups;
    const kvt_resbufW* rb = chain;
    for (; rb && rb->restype != kXDataStart; rb = rb->next) {
        // The throw passes through TakeDataChain, whose guard still releases the chain.
        if (groups.size() >= quoll::kMaxListLength)
            throw QuollError("list too long");
        if (QuollPtr group = Group(api, *rb))
            groups.push_back(group);
    }
    // Non-null only when the loop stopped at the -3 record. From there 1001 "A", 1000 "x", 1001
    // "B" becomes (-3 ("A" (1000 . "x")) ("B")).
    if (rb) {
        QuollArgs applications{quoll::Int(kXDataStart)};
        QuollArgs section;
        // Files the section collected so far. It runs at each new application name and once after
        // the loop, or the last application would be lost; the clear leaves the moved-from vector
        // empty for the next one.
        auto close = [&] {
            if (!section.empty())
                applications.push_back(quoll::List(std::move(section)));
            section.clear();
        };
        for (rb = rb->next; rb; rb = rb->next) {
            if (rb->restype == kRegAppName) {
                close();
                section.push_back(quoll::String(rb->value.string ? rb->value.string : u""));
            } else if (!section.empty() && section.size() < quoll::kMaxListLength) {
                if (QuollPtr group = Group(api, *rb))
                    section.push_back(group);
            }
        }
        close();
        groups.push_back(quoll::List(std::move(applications)));
    }
    return groups.empty() ? quoll::Nil() : quoll::List(std::move(groups));
}

// A data chain made from an association list, owned here: the operations that take it copy
// what they keep, so it needs no release through the host (which would clear the error number
// the operation set).
class LocalChain {
public:
    explicit LocalChain(CFxAPI& api, QuollEngine& engine) : m_api(api), m_engine(engine) {}

    // Null for an empty chain. The pointer dies with this object, so the LocalChain must outlive
    // the host call.
    const kvt_resbufW* Head() const { return m_records.empty() ? nullptr : &m_records.front(); }

    void AddGroups(const QuollPtr& list) {
        if (list->kind != QuollValue::kList)
            BadArgument(m_engine, "listp", list);
        for (const QuollPtr& group : list->items) {
            if (IsGroup(group) && group->items[0]->integer == kXDataStart && !group->tail)
                AddExtendedData(group);
            else
                AddGroup(group);
        }
    }

private:
    // Looks only at the leading integer code; whether a dotted value or coordinates follow is
    // checked in AddGroup.
    static bool IsGroup(const QuollPtr& value) {
        return value->kind == QuollValue::kList && !value->items.empty() &&
               value->items[0]->kind == QuollValue::kInt;
    }

    [[noreturn]] void BadGroup(const QuollPtr& group) {
        throw QuollError("bad DXF group: " + quoll::Utf8(m_engine.Show(group, false)));
    }

    // Appends a record and links the one before it. The reference and the next pointers stay good
    // as the chain grows because a deque does not move its elements when adding at the end; a
    // vector would break them.
    kvt_resbufW& Add(int code) {
        if (m_records.size() >= quoll::kMaxListLength)
            throw QuollError("list too long");
        m_records.emplace_back();
        kvt_resbufW& rb = m_records.back();
        rb = kvt_resbufW{};
        rb.restype = static_cast<short>(code);
        if (m_records.size() > 1)
            m_records[m_records.size() - 2].next = &rb;
        return rb;
    }

    // Copies the text first and points the record at the copy. The deque matters here too: a short
    // string may keep its characters inside the string object, so moving it would leave the
    // record's pointer dangling.
    void AddText(int code, const std::u16string& text) {
        m_texts.push_back(text);
        Add(code).value.string = m_texts.back().data();
    }

    // (code . value) or (code x y [z]).
    void AddGroup(const QuollPtr& group) {
        if (!IsGroup(group))
            BadGroup(group);
        const int code = group->items[0]->integer;
        // The record stores the code in a short. Without this check 40000 would turn into -25536
        // in Add, a different group.
        if (code < -32768 || code > 32767)
            BadGroup(group);
        const int kind = m_api.RestypeValueType(code);
        if (IsPointKind(kind)) {
            const QuollArgs& items = group->items;
            // The count includes the code: (10 1.0 2.0) has three items and (10 1.0 2.0 0.0) four.
            // Either length is accepted for both point kinds.
            if (group->tail || items.size() < 3 || items.size() > 4)
                BadGroup(group);
            // The record is added before its coordinates are checked. A bad one throws out of
            // AddGroups, so the half-filled chain is never handed over.
            kvt_resbufW& rb = Add(code);
            for (size_t i = 1; i < items.size(); ++i) {
                if (!items[i]->IsNumber())
                    BadGroup(group);
                rb.value.point[i - 1] = items[i]->Number();
            }
            return;
        }
        // A dotted pair holds one item plus a tail, so (8 . "0") passes while (8 "0"), with two
        // items and no tail, is refused.
        if (group->items.size() != 1 || !group->tail)
            BadGroup(group);
        const QuollValue& value = *group->tail;
        switch (kind) {
        case 5001:
        case 5004:
            if (!value.IsNumber())
                BadGroup(group);
            Add(code).value.real = value.Number();
            return;
        case 5003:
            // Refuses integers that do not fit 16 bits, which the cast below would silently
            // change.
            if (value.kind != QuollValue::kInt || value.integer < -32768 || value.integer > 32767)
                BadGroup(group);
            Add(code).value.shortValue = static_cast<short>(value.integer);
            return;
        case 5010:
            if (value.kind != QuollValue::kInt)
                BadGroup(group);
            Add(code).value.longValue = value.integer;
            return;
        case 5005:
        case 5023:
            if (value.kind != QuollValue::kString)
                BadGroup(group);
            AddText(code, value.text);
            return;
        case 5006: {
            if (value.kind != QuollValue::kEntityName)
                BadGroup(group);
            kvt_resbufW& rb = Add(code);
            // An entity name is two 64-bit words, stored in the record itself, so nothing has to
            // be kept alive for it.
            rb.value.name[0] = value.name[0];
            rb.value.name[1] = value.name[1];
            return;
        }
        // Kinds without a LISP form are an error here, whereas Group skips them on reading; a list
        // from entget therefore does not contain them.
        default:
            BadGroup(group);
        }
    }

    // (-3 ("APP" groups...) ...)
    void AddExtendedData(const QuollPtr& group) {
        // Flattens the nested list: the marker, then for each application a 1001 record with its
        // name followed by its groups. The marker record carries no value.
        Add(kXDataStart);
        for (size_t i = 1; i < group->items.size(); ++i) {
            const QuollPtr& section = group->items[i];
            // Each section must be a proper list that starts with the application's name. The
            // error shows the whole -3 group, while a bad group inside a section is shown by
            // itself.
            if (section->kind != QuollValue::kList || section->items.empty() ||
                section->items[0]->kind != QuollValue::kString || section->tail)
                BadGroup(group);
            AddText(kRegAppName, section->items[0]->text);
            for (size_t k = 1; k < section->items.size(); ++k)
                AddGroup(section->items[k]);
        }
    }

    CFxAPI& m_api;
    QuollEngine& m_engine;
    // Both deques only grow at the end, since records point at one another and into the texts.
    std::deque<kvt_resbufW> m_records;
    std::deque<std::u16string> m_texts;
};

// A chain the host made, as an association list; the chain is released. nil for null.
QuollPtr TakeDataChain(CFxAPI& api, kvt_resbufW* chain) {
    if (!chain)
        return quoll::Nil();
    // Releases the chain on every way out, also when the conversion throws. The list is complete
    // before the destructor runs, and Group has copied the texts by then.
    struct Release {
        CFxAPI& api;
        kvt_resbufW* chain;
        ~Release() { api.RelRbW(chain); }
    } release{api, chain};
    return FromDataChain(api, chain);
}

// An entity name the operation answered, or nil when it failed.
template <class Operation> QuollPtr NameResult(Operation operation) {
    // The host writes into this local buffer, so a name passed in as an argument, as in EntNext,
    // is not overwritten.
    int64_t name[2] = {0, 0};
    return operation(name) == kRtNorm ? NameValue(name) : quoll::Nil();
}

// A missing argument and nil both count as false; any other value is true.
bool Flag(const QuollArgs& args, size_t at) {
    return args.size() > at && !quoll::IsNil(args[at]);
}

// (entget ename [applications])
QuollPtr EntGet(QuollEngine& engine, const QuollArgs& args) {
    Arity(args, 1, 2);
    const int64_t* name = NameArg(engine, args[0]);
    CFxAPI& api = engine.Api();
    if (args.size() < 2 || quoll::IsNil(args[1]))
        return TakeDataChain(api, api.EntGetW(name, 0));
    if (args[1]->kind != QuollValue::kList)
        BadArgument(engine, "listp", args[1]);
    // The application names are bare strings rather than (code . value) groups, so LocalChain
    // cannot build this chain. Deques are used for the same reason as there: stable addresses for
    // the links and texts.
    std::deque<kvt_resbufW> records;
    std::deque<std::u16string> texts;
    for (const QuollPtr& application : args[1]->items) {
        texts.push_back(StringArg(engine, application));
        records.emplace_back();
        records.back() = kvt_resbufW{};
        records.back().restype = 5005;
        records.back().value.string = texts.back().data();
        if (records.size() > 1)
            records[records.size() - 2].next = &records.back();
    }
    // An empty list of applications gives a null pointer. The records and texts live until this
    // function returns, after the host call.
    return TakeDataChain(api, api.EntGetXW(name, records.empty() ? nullptr : &records.front(), 0));
}

// (entmod list): the list, or nil when the change is refused.
QuollPtr EntMod(QuollEngine& engine, const QuollArgs& args) {
    Arity(args, 1, 1);
    CFxAPI& api = engine.Api();
    LocalChain chain(api, engine);
    chain.AddGroups(args[0]);
    // Success returns the caller's own list, not one read back from the drawing.
    return api.EntModW(chain.Head()) == kRtNorm ? args[0] : quoll::Nil();
}

// (entmake list): the list, the block's name for the ENDBLK that completes a block definition,
// or nil when nothing was made.
QuollPtr EntMake(QuollEngine& engine, const QuollArgs& args) {
    Arity(args, 0, 1);
    CFxAPI& api = engine.Api();
    LocalChain chain(api, engine);
    if (!args.empty() && !quoll::IsNil(args[0]))
        chain.AddGroups(args[0]);
    // Called without an argument or with nil, the host is still asked, with a null chain.
    const int status = api.EntMakeW(chain.Head());
    if (status == kRtKeyword) {
        char16_t name[kBlockNameSize] = {};
        return api.GetInputW(name, kBlockNameSize) == kRtNorm ? quoll::String(name) : quoll::Nil();
    }
    // Without an argument there is no list to return, so even success gives nil.
    return status == kRtNorm && !args.empty() ? args[0] : quoll::Nil();
}

QuollPtr EntNext(QuollEngine& engine, const QuollArgs& args) {
    Arity(args, 0, 1);
    // No argument and nil are treated alike: the host gets a null starting name.
    const int64_t* from = args.empty() || quoll::IsNil(args[0]) ? nullptr : NameArg(engine, args[0]);
    CFxAPI& api = engine.Api();
    return NameResult([&](int64_t* out) { return api.EntNext(from, out); });
}

QuollPtr EntLast(QuollEngine& engine, const QuollArgs& args) {
    Arity(args, 0, 0);
    CFxAPI& api = engine.Api();
    return NameResult([&](int64_t* out) { return api.EntLast(out); });
}

// (entdel ename): the name, or nil when the object could be neither erased nor restored.
QuollPtr EntDel(QuollEngine& engine, const QuollArgs& args) {
    Arity(args, 1, 1);
    // Returns the argument itself, so a LISP variable holding the name can be used to call this
    // again.
    return engine.Api().EntDel(NameArg(engine, args[0])) == kRtNorm ? args[0] : quoll::Nil();
}

QuollPtr EntUpd(QuollEngine& engine, const QuollArgs& args) {
    Arity(args, 1, 1);
    return engine.Api().EntUpd(NameArg(engine, args[0])) == kRtNorm ? args[0] : quoll::Nil();
}

QuollPtr HandEnt(QuollEngine& engine, const QuollArgs& args) {
    Arity(args, 1, 1);
    // Only the type is checked here; the host judges the handle's text, and a refusal gives nil.
    const std::u16string& handle = StringArg(engine, args[0]);
    CFxAPI& api = engine.Api();
    return NameResult([&](int64_t* out) { return api.HandEntW(handle.c_str(), out); });
}

QuollPtr NamedObjDict(QuollEngine& engine, const QuollArgs& args) {
    Arity(args, 0, 0);
    CFxAPI& api = engine.Api();
    return NameResult([&](int64_t* out) { return api.NamedObjDict(out); });
}

// (dictsearch ename key [setnext])
QuollPtr DictSearch(QuollEngine& engine, const QuollArgs& args) {
    Arity(args, 2, 3);
    const int64_t* dictionary = NameArg(engine, args[0]);
    const std::u16string& key = StringArg(engine, args[1]);
    CFxAPI& api = engine.Api();
    return TakeDataChain(api, api.DictSearchW(dictionary, key.c_str(), Flag(args, 2) ? 1 : 0));
}

// (dictnext ename [rewind])
QuollPtr DictNext(QuollEngine& engine, const QuollArgs& args) {
    Arity(args, 1, 2);
    const int64_t* dictionary = NameArg(engine, args[0]);
    CFxAPI& api = engine.Api();
    // No position is kept on this side: only the dictionary and the rewind flag go to the host,
    // which keeps track of the walk between calls.
    return TakeDataChain(api, api.DictNextW(dictionary, Flag(args, 1) ? 1 : 0));
}

// (tblnext table [rewind])
QuollPtr TblNext(QuollEngine& engine, const QuollArgs& args) {
    Arity(args, 1, 2);
    const std::u16string& table = StringArg(engine, args[0]);
    CFxAPI& api = engine.Api();
    return TakeDataChain(api, api.TblNextW(table.c_str(), Flag(args, 1) ? 1 : 0));
}

// (tblsearch table name [setnext])
QuollPtr TblSearch(QuollEngine& engine, const QuollArgs& args) {
    Arity(args, 2, 3);
    const std::u16string& table = StringArg(engine, args[0]);
    const std::u16string& name = StringArg(engine, args[1]);
    CFxAPI& api = engine.Api();
    return TakeDataChain(api, api.TblSearchW(table.c_str(), name.c_str(), Flag(args, 2) ? 1 : 0));
}

// (tblobjname table name): the record's entity name, or nil.
QuollPtr TblObjName(QuollEngine& engine, const QuollArgs& args) {
    Arity(args, 2, 2);
    const std::u16string& table = StringArg(engine, args[0]);
    const std::u16string& name = StringArg(engine, args[1]);
    CFxAPI& api = engine.Api();
    return NameResult([&](int64_t* out) { return api.TblObjNameW(table.c_str(), name.c_str(), out); });
}

} // namespace

namespace quoll {

const std::vector<BuiltinEntry>& EntityBuiltins() {
    // Built on the first call and shared afterwards. Names are in upper case, as are the symbols
    // the engine looks up for extensions; a new function is reachable through this table only once
    // it has a row here.
    static const std::vector<BuiltinEntry> rows = {
        {u"ENTGET", EntGet},         {u"ENTMOD", EntMod},     {u"ENTMAKE", EntMake},
        {u"ENTNEXT", EntNext},       {u"ENTLAST", EntLast},   {u"ENTDEL", EntDel},
        {u"ENTUPD", EntUpd},         {u"HANDENT", HandEnt},   {u"NAMEDOBJDICT", NamedObjDict},
        {u"DICTSEARCH", DictSearch}, {u"DICTNEXT", DictNext},
        // clang-format off
        {u"TBLNEXT", TblNext}, {u"TBLSEARCH", TblSearch}, {u"TBLOBJNAME", TblObjName},
        // clang-format on
    };
    return rows;
}

} // namespace quoll

namespace quoll {

void WithDataChain(QuollEngine& engine, const QuollPtr& list, const std::function<void(const kvt_resbufW*)>& use) {
    // Api() throws when there is no extension interface, even for a nil list.
    LocalChain chain(engine.Api(), engine);
    if (!IsNil(list))
        chain.AddGroups(list);
    // Reached only if the whole list converted. The chain is gone when this function returns, so
    // use must copy whatever it wants to keep.
    use(chain.Head());
}

} // namespace quoll
