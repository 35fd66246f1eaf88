/*
 * Turns LISP values into linked result-buffer records and back. The writer walks each value
 * recursively, hangs new records on the end of its chain and gives the chain away only through
 * Take, so an error part way releases what was made. The reader moves one pointer along a chain it
 * does not own, copying texts and numbers into new values. Both sides bound the nesting and the
 * number of records, and both report trouble by throwing QuollError.
 */
#include "QuollChains.h"

#include "CFxAPI.h"
#include "kvt_resbufW.h"

#include <climits>
#include <cstring>

namespace {

// Deeper nesting than the reader takes is refused: a chain is input from outside.
constexpr int kMaxNesting = 200;
// A chain longer than this is refused rather than walked for ever (a chain may loop).
constexpr size_t kMaxRecords = 4 * quoll::kMaxListLength;

// The record types handled here; 5004 is understood on the way in but is not written, since an
// angle becomes an ordinary real.
enum : short {
    kRtReal = 5001,
    kRtPoint = 5002,
    kRtShort = 5003,
    kRtAngle = 5004,
    kRtString = 5005,
    kRtEntityName = 5006,
    kRtSelectionSet = 5007,
    kRt3dPoint = 5009,
    kRtLong = 5010,
    kRtVoid = 5014,
    kRtListBegin = 5016,
    kRtListEnd = 5017,
    kRtDot = 5018,
    kRtNil = 5019,
    kRtT = 5021,
};

// Lists of two or three numbers cross to extensions as 2D and 3D points.
bool IsPointList(const QuollValue& value) {
    // A point record holds reals, so the list (1 2) leaves as a 2D point and is read back as (1.0
    // 2.0). A dotted tail rules the short form out because a point has no place for it.
    if (value.kind != QuollValue::kList || value.tail || value.items.size() < 2 || value.items.size() > 3)
        return false;
    for (const QuollPtr& item : value.items)
        if (!item->IsNumber())
            return false;
    return true;
}

// Appends records at the end of a chain under construction; the chain is released when the
// writer is left with an error.
class ChainWriter {
public:
    explicit ChainWriter(CFxAPI& api) : m_api(api) {}
    // Whatever Take has not handed over is released here, which covers a QuollError thrown from
    // any depth of Write.
    ~ChainWriter() {
        if (m_first)
            m_api.RelRbW(m_first);
    }
    ChainWriter(const ChainWriter&) = delete;
    ChainWriter& operator=(const ChainWriter&) = delete;

    kvt_resbufW* Take() {
        kvt_resbufW* first = m_first;
        m_first = m_last = nullptr;
        return first;
    }

    void Write(const QuollValue& value, int depth) {
        if (depth > kMaxNesting)
            throw QuollError("list too deep");
        switch (value.kind) {
        case QuollValue::kInt:
            // 40000 does not fit 16 bits and goes out as a 5010 record, while 32767 still goes as
            // 5003.
            if (value.integer >= SHRT_MIN && value.integer <= SHRT_MAX)
                Add(kRtShort)->value.shortValue = static_cast<short>(value.integer);
            else
                Add(kRtLong)->value.longValue = value.integer;
            return;
        case QuollValue::kReal:
            Add(kRtReal)->value.real = value.real;
            return;
        case QuollValue::kString:
            AddString(value.text);
            return;
        case QuollValue::kNil:
            Add(kRtNil);
            return;
        case QuollValue::kT:
            Add(kRtT);
            return;
        case QuollValue::kQuiet:
            Add(kRtVoid);
            return;
        case QuollValue::kEntityName:
        case QuollValue::kSelectionSet: {
            kvt_resbufW* rb = Add(value.kind == QuollValue::kEntityName ? kRtEntityName : kRtSelectionSet);
            rb->value.name[0] = value.name[0];
            rb->value.name[1] = value.name[1];
            return;
        }
        case QuollValue::kList:
            WriteList(value, depth);
            return;
        default:
            throw QuollError("bad argument type for an extension: " + quoll::Utf8(value.text));
        }
    }

private:
    void WriteList(const QuollValue& value, int depth) {
        if (value.items.empty()) {
            Add(kRtNil);
            return;
        }
        if (IsPointList(value)) {
            kvt_resbufW* rb = Add(value.items.size() == 2 ? kRtPoint : kRt3dPoint);
            for (size_t i = 0; i < value.items.size(); ++i)
                rb->value.point[i] = value.items[i]->Number();
            return;
        }
        // The list ("a" . 2) becomes five records: 5016, the string, 5018, the short 2 and 5017.
        // Depth grows by one for the items of a list, and for its tail too.
        Add(kRtListBegin);
        for (const QuollPtr& item : value.items)
            Write(*item, depth + 1);
        if (value.tail) {
            Add(kRtDot);
            Write(*value.tail, depth + 1);
        }
        Add(kRtListEnd);
    }

    void AddString(const std::u16string& text) {
        // The record joins the chain before its text is allocated, so a failed allocation still
        // leaves it where the destructor finds it.
        kvt_resbufW* rb = Add(kRtString);
        rb->value.string = m_api.StrMallocW(static_cast<int>(text.size()));
        if (!rb->value.string)
            throw QuollError("insufficient memory");
        std::memcpy(rb->value.string, text.data(), text.size() * sizeof(char16_t));
        rb->value.string[text.size()] = 0;
    }

    kvt_resbufW* Add(short restype) {
        if (++m_count > kMaxRecords)
            throw QuollError("list too long");
        kvt_resbufW* rb = m_api.NewRbW(restype);
        if (!rb)
            throw QuollError("insufficient memory");
        if (m_last)
            m_last->next = rb;
        else
            m_first = rb;
        m_last = rb;
        return rb;
    }

    CFxAPI& m_api;
    kvt_resbufW* m_first = nullptr;
    kvt_resbufW* m_last = nullptr;
    size_t m_count = 0;
};

// Reads values off a chain, one record at a time.
class ChainReader {
public:
    explicit ChainReader(const kvt_resbufW* chain) : m_rb(chain) {}

    bool AtEnd() const { return !m_rb; }

    QuollPtr Read(int depth) {
        if (depth > kMaxNesting)
            throw QuollError("list too deep");
        // Next has already stepped past the record when the switch runs, so ReadList starts at the
        // first item after the 5016. A 5017 or 5018 met here stands outside a list and ends in the
        // default error.
        const kvt_resbufW& rb = Next();
        switch (rb.restype) {
        case kRtShort:
            return quoll::Int(rb.value.shortValue);
        case kRtLong:
            return quoll::Int(rb.value.longValue);
        case kRtReal:
        case kRtAngle:
            return quoll::Real(rb.value.real);
        case kRtString:
            return quoll::String(Text(rb.value.string));
        case kRtPoint:
        case kRt3dPoint: {
            QuollArgs items;
            for (int i = 0; i < (rb.restype == kRtPoint ? 2 : 3); ++i)
                items.push_back(quoll::Real(rb.value.point[i]));
            return quoll::List(std::move(items));
        }
        case kRtNil:
            return quoll::Nil();
        case kRtT:
            return quoll::T();
        case kRtVoid:
            return quoll::Quiet();
        case kRtEntityName:
            return quoll::Name(QuollValue::kEntityName, rb.value.name);
        case kRtSelectionSet:
            return quoll::Name(QuollValue::kSelectionSet, rb.value.name);
        case kRtListBegin:
            return ReadList(depth);
        default:
            throw QuollError("bad value type from an extension: " + std::to_string(rb.restype));
        }
    }

private:
    QuollPtr ReadList(int depth) {
        QuollArgs items;
        for (;;) {
            if (!m_rb)
                throw QuollError("malformed list from an extension");
            if (m_rb->restype == kRtListEnd) {
                Next();
                return quoll::List(std::move(items));
            }
            // A dot needs at least one item before it and exactly one value after it, then the end
            // record: 5016, 1, 5018, 2, 5017 reads as (1 . 2). When that one value is itself a
            // list, List joins it on, so 1 before the dot and (2 3) after it give (1 2 3).
            if (m_rb->restype == kRtDot) {
                Next();
                if (items.empty() || !m_rb || m_rb->restype == kRtListEnd)
                    throw QuollError("malformed dotted pair from an extension");
                QuollPtr tail = Read(depth + 1);
                if (!m_rb || m_rb->restype != kRtListEnd)
                    throw QuollError("malformed dotted pair from an extension");
                Next();
                return quoll::List(std::move(items), std::move(tail));
            }
            if (items.size() >= quoll::kMaxListLength)
                throw QuollError("list too long");
            items.push_back(Read(depth + 1));
        }
    }

    const kvt_resbufW& Next() {
        if (!m_rb)
            throw QuollError("malformed list from an extension");
        // One count serves all values of the chain, so many short lists together are bounded just
        // as one long list is.
        if (++m_count > kMaxRecords)
            throw QuollError("list too long");
        const kvt_resbufW& rb = *m_rb;
        m_rb = m_rb->next;
        return rb;
    }

    static std::u16string Text(const char16_t* text) {
        std::u16string out;
        // A null pointer reads as an empty text, and the length is tested before each append, so a
        // text of exactly kMaxStringLength still passes.
        for (size_t n = 0; text && text[n]; ++n) {
            if (n >= quoll::kMaxStringLength)
                throw QuollError("string too long");
            out += text[n];
        }
        return out;
    }

    const kvt_resbufW* m_rb;
    size_t m_count = 0;
};

} // namespace

namespace quoll {

kvt_resbufW* ToChain(CFxAPI& api, const QuollArgs& values) {
    ChainWriter writer(api);
    // Depth starts again at 0 for each value, though all of them share the writer's record count.
    for (const QuollPtr& value : values)
        writer.Write(*value, 0);
    return writer.Take();
}

QuollArgs FromChain(const kvt_resbufW* chain) {
    ChainReader reader(chain);
    QuollArgs values;
    while (!reader.AtEnd()) {
        if (values.size() >= kMaxListLength)
            throw QuollError("list too long");
        values.push_back(reader.Read(0));
    }
    return values;
}

// Several values side by side become a list: records 1 and "a" come back as (1 "a"), a lone 1 as
// plain 1.
QuollPtr ValueOfChain(const kvt_resbufW* chain) {
    QuollArgs values = FromChain(chain);
    if (values.empty())
        return Nil();
    if (values.size() == 1)
        return values.front();
    return List(std::move(values));
}

} // namespace quoll
