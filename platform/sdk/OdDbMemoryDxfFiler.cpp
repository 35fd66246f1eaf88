/*
 * Keeps groups as an ordered list in memory, appended by the wr methods and read back by the rd
 * methods through a cursor. m_next is the group to step to and m_current the one stepped to:
 * nextItem moves both, the at tests look at m_next, and the rd methods take their value from
 * m_current, so nextItem comes first and a value can be read again. Writing adds to the end of the
 * list and leaves the cursor alone. writeTo and readFrom carry the list through a binary filer in
 * one matching layout.
 */
#include "OdDbMemoryDxfFiler.h"

#include "OdDbFieldIo.h"
#include "OdRxObjectImpl.h"

#include <cmath>
#include <cstdio>
#include <utility>

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdDbDxfFiler, OdRxObject)

OdResBufPtr OdDbDxfFiler::nextRb() {
    // The step comes first, and the code it returns is handed on with the filer; at the end of the
    // data the result is a null pointer.
    int code = nextItem();
    return code == kEndOfData ? OdResBufPtr() : odDbReadResBufGroup(this, code);
}

void OdDbDxfFiler::writeRb(const OdResBuf* rb) {
    if (rb)
        odDbWriteResBufGroup(this, rb);
}
ODRX_BUILTIN_CONS_DEFINE_MEMBERS(OdDbMemoryDxfFiler, OdDbDxfFiler,
                                 OdRxObjectImpl<OdDbMemoryDxfFiler>::createObject())

namespace {
// Upper bound on what readFrom accepts, so that damaged data cannot make it allocate without end.
const OdInt32 kMaxGroups = 1 << 24;
// Bytes in one binary group, 67108864; checked before the buffer is sized.
const OdInt32 kMaxBinary = 1 << 26;
} // namespace

void OdDbDxfGroup::swap(OdDbDxfGroup& o) noexcept {
    std::swap(code, o.code);
    std::swap(kind, o.kind);
    text.swap(o.text);
    std::swap(integer, o.integer);
    std::swap(real, o.real);
    std::swap(id, o.id);
    binary.swap(o.binary);
}

bool OdDbDxfGroup::operator==(const OdDbDxfGroup& o) const {
    // Reals are compared exactly, without a tolerance, so a NaN makes a group unequal even to
    // itself. The binary sizes are compared first because std::equal takes its length from the
    // first range alone.
    return code == o.code && kind == o.kind && text == o.text && integer == o.integer &&
           real[0] == o.real[0] && real[1] == o.real[1] && real[2] == o.real[2] && id == o.id &&
           binary.size() == o.binary.size() && std::equal(binary.begin(), binary.end(), o.binary.begin());
}

OdSmartPtr<OdDbMemoryDxfFiler> OdDbMemoryDxfFiler::createNew(OdDbDatabase* db, OdDbDwgFiler::FilerType type) {
    OdSmartPtr<OdDbMemoryDxfFiler> filer = OdRxObjectImpl<OdDbMemoryDxfFiler>::createObject();
    filer->setDatabase(db);
    filer->setFilerType(type);
    return filer;
}

void OdDbMemoryDxfFiler::setGroups(const std::vector<OdDbDxfGroup>& groups) {
    m_groups = groups;
    rewind();
}

void OdDbMemoryDxfFiler::clear() {
    m_groups.clear();
    rewind();
}

// With both at 0, a value read before nextItem comes from the first group. The out-of-range
// records stay; clearOutOfRange drops them.
void OdDbMemoryDxfFiler::rewind() {
    m_next = 0;
    m_current = 0;
}

// The layout is the count, then for each group its code, a kind byte and the value that kind calls
// for; readFrom must mirror it field by field. The kind goes out as its enum number, so reordering
// the enum changes the meaning of stored data.
void OdDbMemoryDxfFiler::writeTo(OdDbDwgFiler* filer) const {
    filer->wrInt32(static_cast<OdInt32>(m_groups.size()));
    for (const OdDbDxfGroup& g : m_groups) {
        filer->wrInt16(g.code);
        filer->wrUInt8(static_cast<OdUInt8>(g.kind));
        switch (g.kind) {
        case OdDbDxfGroup::kNone:
            break;
        case OdDbDxfGroup::kString:
            filer->wrString(g.text);
            break;
        // Both kinds live in the integer field; only the kind byte tells them apart on reading.
        case OdDbDxfGroup::kInt:
        case OdDbDxfGroup::kHandle:
            filer->wrInt64(g.integer);
            break;
        case OdDbDxfGroup::kDouble:
            filer->wrDouble(g.real[0]);
            break;
        case OdDbDxfGroup::kPoint:
            filer->wrDouble(g.real[0]);
            filer->wrDouble(g.real[1]);
            filer->wrDouble(g.real[2]);
            break;
        case OdDbDxfGroup::kObjectId:
            filer->wrSoftPointerId(g.id);
            break;
        case OdDbDxfGroup::kBinary:
            filer->wrInt32(static_cast<OdInt32>(g.binary.size()));
            if (!g.binary.empty())
                filer->wrBytes(g.binary.getPtr(), static_cast<OdUInt32>(g.binary.size()));
            break;
        }
    }
}

void OdDbMemoryDxfFiler::readFrom(OdDbDwgFiler* filer) {
    OdInt32 count = filer->rdInt32();
    if (count < 0 || count > kMaxGroups)
        throw OdError(eInvalidInput);
    // Filled aside and swapped in at the end, so that a throw halfway leaves the filer's own list
    // and cursor as they were.
    std::vector<OdDbDxfGroup> groups(static_cast<size_t>(count));
    for (OdDbDxfGroup& g : groups) {
        g.code = filer->rdInt16();
        OdUInt8 kind = filer->rdUInt8();
        // Checked as a plain byte before the cast: kBinary is the last kind, and an unsigned byte
        // needs no lower limit.
        if (kind > OdDbDxfGroup::kBinary)
            throw OdError(eInvalidInput);
        g.kind = static_cast<OdDbDxfGroup::Kind>(kind);
        switch (g.kind) {
        case OdDbDxfGroup::kNone:
            break;
        case OdDbDxfGroup::kString:
            g.text = filer->rdString();
            break;
        case OdDbDxfGroup::kInt:
        case OdDbDxfGroup::kHandle:
            g.integer = filer->rdInt64();
            break;
        case OdDbDxfGroup::kDouble:
            g.real[0] = filer->rdDouble();
            break;
        case OdDbDxfGroup::kPoint:
            g.real[0] = filer->rdDouble();
            g.real[1] = filer->rdDouble();
            g.real[2] = filer->rdDouble();
            break;
        case OdDbDxfGroup::kObjectId:
            g.id = filer->rdSoftPointerId();
            break;
        case OdDbDxfGroup::kBinary: {
            OdInt32 size = filer->rdInt32();
            if (size < 0 || size > kMaxBinary)
                throw OdError(eInvalidInput);
            g.binary.resize(static_cast<unsigned>(size));
            if (size > 0)
                filer->rdBytes(g.binary.asArrayPtr(), static_cast<OdUInt32>(size));
            break;
        }
        }
    }
    m_groups.swap(groups);
    rewind();
}

int OdDbMemoryDxfFiler::nextItem() {
    if (m_next >= m_groups.size()) {
        // With m_current past the last group, a later value read raises eEndOfFile and
        // pushBackItem does nothing.
        m_current = m_groups.size();
        return kEndOfData;
    }
    m_current = m_next++;
    // True at indexes 4095, 8191 and so on, once in 4096 groups. The cursor has already moved, so
    // a callback that throws leaves this group as the current one.
    if ((m_current & 0xFFF) == 0xFFF && m_answer)
        m_answer();
    return m_groups[m_current].code;
}

// Makes the next nextItem return the current group again. It goes back one step at most: a second
// call sets m_next to the same place.
void OdDbMemoryDxfFiler::pushBackItem() {
    if (m_current < m_groups.size())
        m_next = m_current;
}

const OdDbDxfGroup* OdDbMemoryDxfFiler::peek() const {
    return m_next < m_groups.size() ? &m_groups[m_next] : nullptr;
}

bool OdDbMemoryDxfFiler::atEOF() {
    const OdDbDxfGroup* g = peek();
    // Code 0 opens the next object in DXF, so it ends this one just as the end of the list does.
    return !g || g->code == 0;
}

bool OdDbMemoryDxfFiler::atEndOfObject() {
    const OdDbDxfGroup* g = peek();
    // An object's part also stops at a subclass marker (100) and at extended data, whether that
    // opens with kXDataStart or straight with an application name (1001).
    return !g || g->code == 0 || g->code == 100 || g->code == 1001 || g->code == kXDataStart;
}

bool OdDbMemoryDxfFiler::atExtendedData() {
    const OdDbDxfGroup* g = peek();
    return g && (g->code == kXDataStart || g->code == 1001);
}

bool OdDbMemoryDxfFiler::atSubclassData(const OdString& subClassName) {
    const OdDbDxfGroup* g = peek();
    if (!g || g->code != 100 || g->text != subClassName)
        return false;
    // The marker is consumed only on a match; otherwise the cursor stays, and the caller can test
    // for another name.
    m_current = m_next++;
    return true;
}

const OdDbDxfGroup& OdDbMemoryDxfFiler::current() const {
    if (m_current >= m_groups.size())
        throw OdError(eEndOfFile);
    m_currentRead = true;
    return m_groups[m_current];
}

OdInt64 OdDbMemoryDxfFiler::currentInt() const {
    const OdDbDxfGroup& g = current();
    // Other kinds give the integer field as it stands: a text is not parsed, and a group written
    // by wrString gives 0.
    if (g.kind != OdDbDxfGroup::kDouble)
        return g.integer;
    // A real where a whole number is expected: taken when it fits, refused otherwise, with the
    // message the file reader gives for a value that is no integer.
    const double value = g.real[0];
    // 9.2e18 lies just under the OdInt64 limit of about 9.223e18, so the cast below stays defined.
    // That cast cuts toward zero: 2.7 gives 2 and -2.7 gives -2.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) {
        char text[32];
        std::snprintf(text, sizeof text, "%.6g", value);
        throw OdError(eInvalidDxfCode, OdString("Invalid integer '") + OdString(text) +
                                           OdString::formatted(u"' for group %d", static_cast<int>(g.code)));
    }
    return static_cast<OdInt64>(value);
}

OdString OdDbMemoryDxfFiler::rdString() {
    const OdDbDxfGroup& g = current();
    // A handle is turned into its text form here, so callers can read it either way; rdHandle does
    // the reverse for a text.
    return g.kind == OdDbDxfGroup::kHandle ? OdDbHandle(static_cast<OdUInt64>(g.integer)).ascii() : g.text;
}

double OdDbMemoryDxfFiler::rdDouble() {
    const OdDbDxfGroup& g = current();
    // A whole number is converted; a point group gives its x.
    return g.kind == OdDbDxfGroup::kInt ? static_cast<double>(g.integer) : g.real[0];
}

OdDbHandle OdDbMemoryDxfFiler::rdHandle() {
    const OdDbDxfGroup& g = current();
    return g.kind == OdDbDxfGroup::kString ? OdDbHandle(g.text)
                                           : OdDbHandle(static_cast<OdUInt64>(g.integer));
}

OdDbObjectId OdDbMemoryDxfFiler::rdObjectId() {
    return current().id;
}

OdGePoint2d OdDbMemoryDxfFiler::rdPoint2d() {
    const OdDbDxfGroup& g = current();
    return OdGePoint2d(g.real[0], g.real[1]);
}

OdGePoint3d OdDbMemoryDxfFiler::rdPoint3d() {
    const OdDbDxfGroup& g = current();
    return OdGePoint3d(g.real[0], g.real[1], g.real[2]);
}

OdGeVector2d OdDbMemoryDxfFiler::rdVector2d() {
    const OdDbDxfGroup& g = current();
    return OdGeVector2d(g.real[0], g.real[1]);
}

OdGeVector3d OdDbMemoryDxfFiler::rdVector3d() {
    const OdDbDxfGroup& g = current();
    return OdGeVector3d(g.real[0], g.real[1], g.real[2]);
}

OdBinaryData OdDbMemoryDxfFiler::rdBinaryChunk() {
    return current().binary;
}

// The reference returned holds only until the next append, which may move the vector's storage, so
// callers fill it at once.
OdDbDxfGroup& OdDbMemoryDxfFiler::append(int code, OdDbDxfGroup::Kind kind) {
    // Room for the groups of most objects at once: one object is written at a time.
    constexpr size_t kTypicalGroups = 32;
    if (m_groups.capacity() == 0)
        m_groups.reserve(kTypicalGroups);
    m_groups.emplace_back();
    OdDbDxfGroup& g = m_groups.back();
    g.code = static_cast<OdInt16>(code);
    g.kind = kind;
    return g;
}

void OdDbMemoryDxfFiler::wrString(int code, const OdString& value) {
    append(code, OdDbDxfGroup::kString).text = value;
}

void OdDbMemoryDxfFiler::wrInt(int code, OdInt64 value) {
    append(code, OdDbDxfGroup::kInt).integer = value;
}

void OdDbMemoryDxfFiler::wrHandle(int code, const OdDbHandle& value) {
    append(code, OdDbDxfGroup::kHandle).integer = static_cast<OdInt64>(static_cast<OdUInt64>(value));
}

void OdDbMemoryDxfFiler::wrObjectId(int code, const OdDbObjectId& value) {
    // A null id leaves no group behind, so a reader has to cope with the code being absent.
    if (!value.isNull())
        append(code, OdDbDxfGroup::kObjectId).id = value;
}

// The precision is ignored: the double is kept whole, not as text.
void OdDbMemoryDxfFiler::wrDouble(int code, double value, int) {
    append(code, OdDbDxfGroup::kDouble).real[0] = value;
}

void OdDbMemoryDxfFiler::wrReal3(int code, double x, double y, double z) {
    OdDbDxfGroup& g = append(code, OdDbDxfGroup::kPoint);
    g.real[0] = x;
    g.real[1] = y;
    g.real[2] = z;
}

// The integer of a point group is its dimension when it is 2.
void OdDbMemoryDxfFiler::wrPoint2d(int code, const OdGePoint2d& v, int) {
    wrReal3(code, v.x, v.y, 0.0);
    m_groups.back().integer = 2;
}
void OdDbMemoryDxfFiler::wrPoint3d(int code, const OdGePoint3d& v, int) {
    wrReal3(code, v.x, v.y, v.z);
}
void OdDbMemoryDxfFiler::wrVector2d(int code, const OdGeVector2d& v, int) {
    wrReal3(code, v.x, v.y, 0.0);
    // Set after wrReal3, whose append left this group at the back; currentIsPoint2d looks for the
    // 2.
    m_groups.back().integer = 2;
}

bool OdDbMemoryDxfFiler::currentIsPoint2d() const {
    // Tests the bounds itself instead of calling current(), so past the end it answers false
    // rather than throwing, and m_currentRead is not set.
    return m_current < m_groups.size() && m_groups[m_current].kind == OdDbDxfGroup::kPoint &&
           m_groups[m_current].integer == 2;
}
void OdDbMemoryDxfFiler::wrVector3d(int code, const OdGeVector3d& v, int) {
    wrReal3(code, v.x, v.y, v.z);
}

void OdDbMemoryDxfFiler::wrBinaryChunk(int code, const OdBinaryData& value) {
    append(code, OdDbDxfGroup::kBinary).binary = value;
}

void OdDbMemoryDxfFiler::writeXDataStart() {
    // A group without a value: atEndOfObject and atExtendedData know it by its code.
    append(kXDataStart, OdDbDxfGroup::kNone);
}

OdInt16 OdDbMemoryDxfFiler::rdInt16() {
    const OdInt64 value = currentInt();
    // From 32768 up the cast keeps the bit pattern: 65535 comes back as -1 and 40000 as -25536.
    if (value >= -32768 && value <= 65535)
        return static_cast<OdInt16>(value);
    // 100000 is read as 32767 and -40000 as -32768, and the record keeps the value the group
    // really held.
    const OdInt16 read = value < 0 ? OdInt16(-32768) : OdInt16(32767);
    m_outOfRange.push_back({current().code, value, read});
    return read;
}
