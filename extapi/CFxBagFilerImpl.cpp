/*
 * Reads and writes a linked chain of result buffers, and in a second mode gathers an entity's data
 * first and builds its chain at the end. After Init, nextItem and the at-tests move one cursor,
 * the rd methods read the buffer under it and the wr methods insert behind it. After
 * BeginEntityData the same wr methods pass through Append to Keep, which collects records in
 * m_kept with their texts and bytes in two shared pools. TakeEntityDataW or TakeEntityDataA then
 * turns the collection into one chain and ends that mode.
 */
#include "CFxBagFilerImpl.h"

#include "CFxAPIImpl.h"
#include "CFxString.h"
#include "FxKvtChains.h"
#include "OdAlloc.h"
#include "OdRxObjectImpl.h"

#include <algorithm>
#include <cstring>
#include <limits>

ODRX_CONS_DEFINE_MEMBERS(CFxBagFilerImpl, CFxBagFiler, OdRxObjectImpl<CFxBagFilerImpl>::createObject())

void CFxBagFilerImpl::Init(OdDbDatabase* database, int version, kvt_resbufW* chain) {
    m_database = database;
    m_version = version;
    m_api = dynamic_cast<CFxAPIImpl*>(FXAPI());
    m_head = chain;
    m_current = chain;
    // The cursor already stands on the first buffer, so it is marked as not yet handed out. For a
    // chain 70, 40 nextItem then gives 70, 40 and kEnd; without the mark the 70 would be skipped.
    m_pending = chain ? 1 : 0;
    m_code = chain ? chain->restype : kEnd;
    m_includesDefaultValues = false;
    m_keeping = false;
}

void CFxBagFilerImpl::SetFallbackApi(CFxAPIImpl* api) {
    m_fallbackApi = api;
}

// BeginEntityData clears m_api, so writes that need the API object afterwards depend on the
// fallback until Init runs again. The result is null when neither is set.
CFxAPIImpl* CFxBagFilerImpl::Api() const {
    return m_api ? m_api : m_fallbackApi;
}

OdDb::DwgVersion CFxBagFilerImpl::dwgVersion(int*) const {
    return static_cast<OdDb::DwgVersion>(m_version);
}

// ---------------------------------------------------------------------------------------------
// Reading

void CFxBagFilerImpl::StepTo(kvt_resbufW* buffer) {
    m_current = buffer;
    m_code = buffer ? buffer->restype : kEnd;
}

// A buffer that was peeked at, or set by Init or seek, is handed out first without moving. Past
// the end the cursor is null and further calls keep returning kEnd.
int CFxBagFilerImpl::nextItem() {
    if (m_pending) {
        m_pending = 0;
        return m_code;
    }
    StepTo(m_current ? m_current->next : nullptr);
    return m_code;
}

// Moves the cursor itself and marks the new buffer as pending, so repeated tests do not advance
// twice. The value of the previous item must be read before any at-test, because the rd methods
// would afterwards read the next buffer.
void CFxBagFilerImpl::PeekNext() {
    if (m_pending)
        return;
    StepTo(m_current ? m_current->next : nullptr);
    m_pending = 1;
}

// The offset is ignored: 0 goes to the head, 2 to the last buffer, and any other whence stays in
// place. In each case the buffer reached is pending, so the next nextItem returns its code rather
// than the one after it.
void CFxBagFilerImpl::seek(OdInt64, int whence) {
    if (whence == 0) {
        StepTo(m_head);
    } else if (whence == 2) {
        kvt_resbufW* last = m_head;
        while (last && last->next)
            last = last->next;
        StepTo(last);
    }
    m_code = m_current ? m_current->restype : kEnd;
    m_pending = 1;
}

// An object's part ends at the end of the chain, at a new object (0), at a subclass marker (100)
// or at extended data (1001). The buffer that ends it is not consumed, so the caller still gets it
// from nextItem.
bool CFxBagFilerImpl::atEndOfObject() {
    PeekNext();
    return !m_current || m_code == 0 || m_code == 100 || m_code == 1001;
}

// Markers 100 and 1001 do not count here, unlike in atEndOfObject; only a 0 or the end of the
// chain does.
bool CFxBagFilerImpl::atEOF() {
    PeekNext();
    return !m_current || m_code == 0;
}

bool CFxBagFilerImpl::atExtendedData() {
    PeekNext();
    return m_current && m_code == 1001;
}

bool CFxBagFilerImpl::atSubclassData(const OdString& subClassName) {
    PeekNext();
    if (!m_current || m_code != 100 || !m_current->value.string)
        return false;
    // Character by character, letter case included.
    if (OdString(m_current->value.string).str() != subClassName.str())
        return false;
    // A matching marker is consumed, so nextItem goes on to the first field of the subclass. On a
    // mismatch it stays pending and another name can be tried.
    m_pending = 0;
    return true;
}

// The rd methods go through here, so a read past the end throws instead of following a null
// pointer. The restype is not checked: the caller must pick the rd method that fits the code it
// got.
const kvt_resbufW& CFxBagFilerImpl::Current() const {
    if (!m_current)
        throw OdError(eEndOfFile);
    return *m_current;
}

OdString CFxBagFilerImpl::rdString() {
    const kvt_resbufW& rb = Current();
    return rb.value.string ? OdString(rb.value.string) : OdString();
}

OdDbHandle CFxBagFilerImpl::rdHandle() {
    const kvt_resbufW& rb = Current();
    return rb.value.string ? OdDbHandle(OdString(rb.value.string)) : OdDbHandle();
}

OdDbObjectId CFxBagFilerImpl::rdObjectId() {
    OdDbObjectId id;
    CFxAPI::GetObjectId(Current().value.name, id);
    return id;
}

OdGePoint2d CFxBagFilerImpl::rdPoint2d() {
    const kvt_resbufW& rb = Current();
    return OdGePoint2d(rb.value.point[0], rb.value.point[1]);
}

OdGePoint3d CFxBagFilerImpl::rdPoint3d() {
    const kvt_resbufW& rb = Current();
    return OdGePoint3d(rb.value.point[0], rb.value.point[1], rb.value.point[2]);
}

OdGeVector2d CFxBagFilerImpl::rdVector2d() {
    const kvt_resbufW& rb = Current();
    return OdGeVector2d(rb.value.point[0], rb.value.point[1]);
}

OdGeVector3d CFxBagFilerImpl::rdVector3d() {
    const kvt_resbufW& rb = Current();
    return OdGeVector3d(rb.value.point[0], rb.value.point[1], rb.value.point[2]);
}

OdBinaryData CFxBagFilerImpl::rdBinaryChunk() {
    const kvt_resbufW& rb = Current();
    OdBinaryData bytes;
    if (rb.value.binary.bytes && rb.value.binary.length > 0) {
        bytes.resize(static_cast<unsigned>(rb.value.binary.length));
        std::memcpy(bytes.asArrayPtr(), rb.value.binary.bytes, static_cast<size_t>(rb.value.binary.length));
    }
    return bytes;
}

// ---------------------------------------------------------------------------------------------
// Writing

kvt_resbufW* CFxBagFilerImpl::Append(int code) {
    if (m_keeping)
        return Keep(code);
    CFxAPIImpl* api = Api();
    kvt_resbufW* rb = api ? api->NewRbW(code) : nullptr;
    if (!rb)
        return nullptr;
    if (m_current) {
        // Written after the current buffer; what followed it stays linked after the new one.
        rb->next = m_current->next;
        m_current->next = rb;
    } else if (m_head) {
        // The chain was read to its end: the new buffer goes to its tail.
        kvt_resbufW* tail = m_head;
        while (tail->next)
            tail = tail->next;
        tail->next = rb;
    } else {
        m_head = rb;
    }
    // Moving the cursor to the new buffer keeps successive writes in order: with the cursor on A
    // in A, C, writing B and then D gives A, B, D, C.
    m_current = rb;
    return rb;
}

void CFxBagFilerImpl::AppendShort(int code, int value) {
    if (kvt_resbufW* rb = Append(code))
        rb->value.shortValue = static_cast<short>(value);
}

void CFxBagFilerImpl::AppendLong(int code, OdInt32 value) {
    if (kvt_resbufW* rb = Append(code))
        rb->value.longValue = value;
}

void CFxBagFilerImpl::AppendReal3(int code, double x, double y, double z) {
    if (kvt_resbufW* rb = Append(code)) {
        rb->value.point[0] = x;
        rb->value.point[1] = y;
        rb->value.point[2] = z;
    }
}

// Values outside 32 bits keep their buffer with the value 0.
void CFxBagFilerImpl::wrInt64(int code, OdInt64 value) {
    const bool fits =
        value >= std::numeric_limits<OdInt32>::min() && value <= std::numeric_limits<OdInt32>::max();
    AppendLong(code, fits ? static_cast<OdInt32>(value) : 0);
}

// The low 32 bits are kept as they are, so values above the signed range come out negative:
// 4294967295 is stored as -1, while 4294967296 becomes 0.
void CFxBagFilerImpl::wrUInt64(int code, OdUInt64 value) {
    AppendLong(code, (value >> 32) == 0 ? static_cast<OdInt32>(static_cast<OdUInt32>(value)) : 0);
}

void CFxBagFilerImpl::wrString(int code, const OdString& value) {
    if (kvt_resbufW* rb = Append(code))
        SetText(rb, value);
}

void CFxBagFilerImpl::wrHandle(int code, const OdDbHandle& value) {
    if (!m_keeping) {
        wrString(code, value.ascii());
        return;
    }
    // Entity data keeps the digits (upper-case hexadecimal, as the handle's text) without a text
    // made for them: every entget writes one.
    kvt_resbufW* rb = Append(code);
    // A dropped record has no entry in m_kept, so going on would overwrite the entry of the record
    // kept before it.
    if (rb == &m_dropped)
        return;
    // Sixteen hexadecimal digits hold any 64-bit handle. The loop yields the lowest digit first,
    // so 0x2F is collected as F, 2 and appended backwards as 2F; running at least once, it gives 0
    // for a null handle.
    char16_t digits[16];
    int count = 0;
    OdUInt64 v = static_cast<OdUInt64>(value);
    do {
        digits[count++] = u"0123456789ABCDEF"[v & 0xF];
        v >>= 4;
    } while (v);
    m_kept.back().what = Kept::kText;
    rb->value.name[0] = static_cast<int64_t>(m_texts.size());
    rb->value.name[1] = count;
    while (count > 0)
        m_texts.push_back(digits[--count]);
    m_texts.push_back(0);
}

// A null or dead id leaves no buffer at all.
void CFxBagFilerImpl::wrObjectId(int code, const OdDbObjectId& value) {
    if (!value.isValid())
        return;
    if (kvt_resbufW* rb = Append(code))
        CFxAPI::GetEntityName(value, rb->value.name);
}

// The angle is stored as passed, with no change of unit. wrDouble ignores the precision, so the
// one given here has no effect.
void CFxBagFilerImpl::wrAngle(int code, double value, int) {
    wrDouble(code, value, kDfltPrec);
}

void CFxBagFilerImpl::wrDouble(int code, double value, int) {
    if (kvt_resbufW* rb = Append(code))
        rb->value.real = value;
}

// The two-dimensional forms write a z of 0, so that all three coordinates of the buffer are set.
void CFxBagFilerImpl::wrPoint2d(int code, const OdGePoint2d& value, int) {
    AppendReal3(code, value.x, value.y, 0.0);
}

void CFxBagFilerImpl::wrPoint3d(int code, const OdGePoint3d& value, int) {
    AppendReal3(code, value.x, value.y, value.z);
}

void CFxBagFilerImpl::wrVector2d(int code, const OdGeVector2d& value, int) {
    AppendReal3(code, value.x, value.y, 0.0);
}

void CFxBagFilerImpl::wrVector3d(int code, const OdGeVector3d& value, int) {
    AppendReal3(code, value.x, value.y, value.z);
}

void CFxBagFilerImpl::wrScale3d(int code, const OdGeVector3d& value, int) {
    AppendReal3(code, value.x, value.y, value.z);
}

void CFxBagFilerImpl::wrBinaryChunk(int code, const OdBinaryData& value) {
    kvt_resbufW* rb = Append(code);
    if (!rb || rb == &m_dropped)
        return;
    // The buffer's length field is a short, so a chunk is cut at 32767 bytes: of 40000 bytes the
    // first 32767 are stored.
    const int length = static_cast<int>(std::min<size_t>(value.size(), std::numeric_limits<short>::max()));
    if (m_keeping) {
        m_kept.back().what = Kept::kBytes;
        rb->value.name[0] = static_cast<int64_t>(m_bytes.size());
        rb->value.name[1] = length;
        m_bytes.append(reinterpret_cast<const char*>(value.getPtr()), static_cast<size_t>(length));
        return;
    }
    rb->value.binary.length = static_cast<short>(length);
    rb->value.binary.bytes = static_cast<char*>(Api()->Malloc(length));
    if (rb->value.binary.bytes && length > 0)
        std::memcpy(rb->value.binary.bytes, value.getPtr(), static_cast<size_t>(length));
}

void CFxBagFilerImpl::writeXDataStart() {
    Append(-3);
}

// ---------------------------------------------------------------------------------------------
// Entity data

void CFxBagFilerImpl::BeginEntityData(OdDbDatabase* database) {
    // Kept entity data makes no buffers: the API object is not looked up for it.
    m_database = database;
    m_version = OdDb::vAC24;
    m_api = nullptr;
    m_head = m_current = nullptr;
    m_pending = 0;
    m_code = kEnd;
    m_includesDefaultValues = false;
    m_keeping = true;
    // Extended data is recognised per entity, so the flag must be reset here; left set, it would
    // make Keep drop everything of the next one.
    m_pastEntityData = false;
    m_kept.clear();
    m_texts.clear();
    m_bytes.clear();
}

// Codes 310 to 319 are dropped one by one, while -3 drops itself and all that follows until the
// next BeginEntityData. Dropped records get a zeroed scratch buffer rather than null, so callers
// can store plain values without a check; those that use m_kept.back() must compare with m_dropped
// first.
kvt_resbufW* CFxBagFilerImpl::Keep(int code) {
    constexpr int kXDataStart = -3;
    m_pastEntityData = m_pastEntityData || code == kXDataStart;
    if (m_pastEntityData || (code >= 310 && code <= 319)) {
        m_dropped = kvt_resbufW{};
        return &m_dropped;
    }
    m_kept.push_back(Kept{});
    m_kept.back().rb.restype = static_cast<short>(code);
    return &m_kept.back().rb;
}

void CFxBagFilerImpl::SetText(kvt_resbufW* rb, const OdString& value) {
    if (!m_keeping) {
        rb->value.string = Api()->StrDupW(value.c_str());
        return;
    }
    if (rb == &m_dropped)
        return;
    m_kept.back().what = Kept::kText;
    // The name slots hold the text's offset and length in m_texts until the chain is built. An
    // offset stays valid when the pool grows and moves, which a pointer would not.
    rb->value.name[0] = static_cast<int64_t>(m_texts.size());
    rb->value.name[1] = value.getLength();
    m_texts.append(value.c_str(), static_cast<size_t>(value.getLength()));
    m_texts.push_back(0);
}

namespace {

// The unnamed pointer argument only selects the overload, letting TakeEntityData serve both record
// types; the same holds for CopyText.
kvt_resbufW* NewBlock(kvt_resbufW*, int count) {
    return FxNewChainBlockW(count);
}

kvt_resbufA* NewBlock(kvt_resbufA*, int count) {
    return FxNewChainBlockA(count);
}

void FreeChain(kvt_resbufW* chain) {
    FxFreeChainW(chain);
}

void FreeChain(kvt_resbufA* chain) {
    FxFreeChainA(chain);
}

// Copies the terminator along with the text, so text[length] must be 0; the writers push one after
// each text in the pool.
char16_t* CopyText(char16_t*, const char16_t* text, size_t length) {
    auto* copy = static_cast<char16_t*>(odrxAlloc((length + 1) * sizeof(char16_t)));
    if (copy)
        std::memcpy(copy, text, (length + 1) * sizeof(char16_t));
    return copy;
}

// A text in the code page of the user's locale; plain ASCII is the same in all of them.
char* CopyText(char*, const char16_t* text, size_t length) {
    const bool ascii = std::all_of(text, text + length, [](char16_t c) { return c < 0x80; });
    std::string converted;
    if (!ascii)
        converted = CFxString(text).ansi_str();
    // A converted text can differ in length from its UTF-16 source, so the allocation follows the
    // converted size.
    const size_t size = ascii ? length : converted.size();
    auto* copy = static_cast<char*>(odrxAlloc(size + 1));
    if (!copy)
        return nullptr;
    if (ascii)
        std::transform(text, text + length, copy, [](char16_t c) { return static_cast<char>(c); });
    else
        std::memcpy(copy, converted.data(), size);
    copy[size] = 0;
    return copy;
}

} // namespace

// Builds the whole chain in one go and returns null when nothing was kept or an allocation fails.
// The Done guard leaves the keeping mode and empties the pools on each way out, so the data can be
// taken only once.
template <class Record> Record* CFxBagFilerImpl::TakeEntityData(const int64_t* name) {
    struct Done {
        CFxBagFilerImpl& filer;
        ~Done() {
            filer.m_keeping = false;
            filer.m_kept.clear();
            filer.m_texts.clear();
            filer.m_bytes.clear();
        }
    } done{*this};
    if (m_kept.empty())
        return nullptr;
    // One record more than was kept, for the leading -1 that carries the entity name: three kept
    // records give a chain of four. A null name leaves zeros there.
    Record* chain = NewBlock(static_cast<Record*>(nullptr), static_cast<int>(m_kept.size()) + 1);
    if (!chain)
        return nullptr;
    chain->restype = -1;
    chain->value.name[0] = name ? name[0] : 0;
    chain->value.name[1] = name ? name[1] : 0;
    Record* rb = chain;
    for (const Kept& kept : m_kept) {
        rb = rb->next;
        rb->restype = kept.rb.restype;
        const int64_t at = kept.rb.value.name[0];
        const int64_t length = kept.rb.value.name[1];
        if (kept.what == Kept::kText) {
            rb->value.string = CopyText(rb->value.string, m_texts.data() + at, static_cast<size_t>(length));
            if (!rb->value.string) {
                // A chain that is only partly filled is freed as a whole, so the caller never
                // receives an incomplete entity.
                FreeChain(chain);
                return nullptr;
            }
        } else if (kept.what == Kept::kBytes) {
            rb->value.binary.length = static_cast<short>(length);
            if (length > 0) {
                rb->value.binary.bytes = static_cast<char*>(odrxAlloc(static_cast<size_t>(length)));
                if (!rb->value.binary.bytes) {
                    FreeChain(chain);
                    return nullptr;
                }
                std::memcpy(rb->value.binary.bytes, m_bytes.data() + at, static_cast<size_t>(length));
            }
        } else {
            // Plain values are copied as raw bytes whatever their kind, which relies on the wide
            // and narrow records laying out their value alike.
            std::memcpy(&rb->value, &kept.rb.value, sizeof(rb->value));
        }
    }
    return chain;
}

kvt_resbufW* CFxBagFilerImpl::TakeEntityDataW(const int64_t* name) {
    return TakeEntityData<kvt_resbufW>(name);
}

kvt_resbufA* CFxBagFilerImpl::TakeEntityDataA(const int64_t* name) {
    return TakeEntityData<kvt_resbufA>(name);
}
