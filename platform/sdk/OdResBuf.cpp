/*
 * Holds one typed value under a group code and links such values into a reference-counted chain.
 * The newRb factories preset the kind from the group code, and a setter then replaces it with the
 * kind of the value it stores. Booleans, integers, handles and colours share m_int, while doubles
 * and points share m_real, so m_kind decides how the storage is read; a getter that cannot convert
 * from that kind raises eInvalidResBuf. Copying and comparing work on one value without its link,
 * and odDbCopyChain repeats the copy along a chain.
 */
#include "OdResBuf.h"

#include "OdDxfCode.h"
#include "OdRxClass.h"
#include "OdRxObjectImpl.h"

ODRX_BUILTIN_CONS_DEFINE_MEMBERS(OdResBuf, OdRxObject, OdRxObjectImpl<OdResBuf>::createObject())

OdResBuf::~OdResBuf() {
    // Frees the chain in a loop, since letting each node release its successor would recurse once
    // per node and could exhaust the stack on a long chain. The loop stops at the first node that
    // someone else also holds; that node keeps the rest alive.
    OdResBufPtr next = std::move(m_next);
    while (!next.isNull() && next->numRefs() == 1) {
        OdResBufPtr after = std::move(next->m_next);
        next = std::move(after);
    }
}

OdResBufPtr OdResBuf::newRb(int restype) {
    OdResBufPtr rb = OdRxObjectImpl<OdResBuf>::createObject();
    rb->m_restype = restype;
    // With the kind preset, the getter that matches the group code is accepted even before a
    // setter has run.
    rb->presetKind();
    return rb;
}

namespace {
// A new group of the type with one value, set through its setter.
template <class Value, class Setter> OdResBufPtr newRbSet(int restype, const Value& value, Setter set) {
    // The setter runs after the preset, so the value's own type wins over the kind the group code
    // implies.
    OdResBufPtr rb = OdResBuf::newRb(restype);
    (rb.get()->*set)(value);
    return rb;
}
} // namespace

OdResBufPtr OdResBuf::newRb(int restype, const OdString& value) {
    return newRbSet(restype, value, &OdResBuf::setString);
}

OdResBufPtr OdResBuf::newRb(int restype, const OdChar* value) {
    return newRb(restype, OdString(value));
}

// Without the character pointer overloads a literal would pick the bool one, because pointer to
// bool is a built-in conversion and beats the one to OdString.
OdResBufPtr OdResBuf::newRb(int restype, const char* value) {
    return newRb(restype, OdString(value));
}

OdResBufPtr OdResBuf::newRb(int restype, double value) {
    return newRbSet(restype, value, &OdResBuf::setDouble);
}

OdResBufPtr OdResBuf::newRb(int restype, OdInt16 value) {
    return newRbSet(restype, value, &OdResBuf::setInt16);
}

OdResBufPtr OdResBuf::newRb(int restype, OdInt32 value) {
    return newRbSet(restype, value, &OdResBuf::setInt32);
}

OdResBufPtr OdResBuf::newRb(int restype, bool value) {
    return newRbSet(restype, value, &OdResBuf::setBool);
}

OdResBufPtr OdResBuf::newRb(int restype, const OdGePoint3d& value) {
    return newRbSet(restype, value, &OdResBuf::setPoint3d);
}

OdResBufPtr OdResBuf::newRb(int restype, const OdGePoint2d& value) {
    return newRbSet(restype, value, &OdResBuf::setPoint2d);
}

OdResBuf::Kind OdResBuf::kindOfCode(int restype) {
    // The value kind of each group type, in the order of OdDxfCode::Type.
    static constexpr Kind kKindOfType[] = {
        kNone,     // Unknown
        kString,   // Name
        kString,   // String
        kBool,     // Bool
        kInt8,     // Integer8
        kInt16,    // Integer16
        kInt32,    // Integer32
        kDouble,   // Double
        kDouble,   // Angle
        kPoint,    // Point
        kBinary,   // BinaryChunk
        kString,   // LayerName
        kHandle,   // Handle
        kObjectId, // ObjectId
        kObjectId, // SoftPointerId
        kObjectId, // HardPointerId
        kObjectId, // SoftOwnershipId
        kObjectId, // HardOwnershipId
        kInt64,    // Integer64
    };
    // Checks only the number of entries; a reordered enumeration would still compile and map types
    // to wrong kinds.
    static_assert(sizeof(kKindOfType) / sizeof(kKindOfType[0]) == OdDxfCode::Integer64 + 1,
                  "one kind for each group type");
    // As unsigned, a negative type becomes a huge number, so the single upper bound check below
    // rejects it too and yields kNone.
    const unsigned type = static_cast<unsigned>(OdDxfCode::_getType(restype));
    return type < sizeof(kKindOfType) / sizeof(kKindOfType[0]) ? kKindOfType[type] : kNone;
}

void OdResBuf::presetKind() {
    m_kind = kindOfCode(m_restype);
}

void OdResBuf::wrongKind() const {
    throw OdError(eInvalidResBuf);
}

OdResBufPtr OdResBuf::setNext(OdResBuf* next) {
    // Holds the old successor across the assignment, so the detached rest of the chain reaches the
    // caller alive; ignoring the result releases it.
    OdResBufPtr previous = m_next;
    m_next = next;
    return previous;
}

// Copies every node in order and returns the new head, or null for a null chain. Values are
// copied, but an object held by a node is shared with the copy.
OdResBufPtr odDbCopyChain(const OdResBuf* chain) {
    OdResBufPtr head, tail;
    for (OdResBufPtr rb = const_cast<OdResBuf*>(chain); rb; rb = rb->next()) {
        OdResBufPtr copy = OdResBuf::newRb(rb->restype());
        copy->copyFrom(rb);
        copy->setNext(nullptr);
        if (tail)
            tail->setNext(copy);
        else
            head = copy;
        tail = copy;
    }
    return head;
}

OdResBufPtr OdResBuf::last() const {
    OdResBufPtr rb(this);
    while (!rb->m_next.isNull())
        rb = rb->m_next;
    return rb;
}

// Splices a whole chain in after this node: inserting B, C into A, D gives A, B, C, D. The
// inserted chain must not already be linked to this one, or the links would form a loop and last()
// would never end.
OdResBufPtr OdResBuf::insert(OdResBuf* rb) {
    if (!rb)
        return OdResBufPtr();
    OdResBufPtr inserted(rb);
    // Saved before m_next is overwritten, as this may be the only reference to the nodes that
    // follow.
    OdResBufPtr after = m_next;
    m_next = inserted;
    inserted->last()->m_next = after;
    return inserted;
}

OdString OdResBuf::getString() const {
    if (m_kind == kString)
        return m_string;
    if (m_kind == kHandle)
        return getHandle().ascii();
    wrongKind();
}

void OdResBuf::setString(const OdString& value) {
    m_kind = kString;
    m_string = value;
}

double OdResBuf::getDouble() const {
    if (m_kind == kDouble)
        return m_real[0];
    // Integer and boolean kinds convert, so an Int16 of 5 reads as 5.0; other kinds raise in
    // getInt64.
    return static_cast<double>(getInt64());
}

void OdResBuf::setDouble(double value) {
    m_kind = kDouble;
    m_real[0] = value;
}

bool OdResBuf::getBool() const {
    return getInt64() != 0;
}

void OdResBuf::setBool(bool value) {
    m_kind = kBool;
    m_int = value ? 1 : 0;
}

// Common reader behind the narrower integer getters, getBool and getDouble. It does not convert
// doubles, strings or handles, but raises for them.
OdInt64 OdResBuf::getInt64() const {
    switch (m_kind) {
    case kBool:
    case kInt8:
    case kInt16:
    case kInt32:
    case kInt64:
        return m_int;
    default:
        wrongKind();
    }
}

OdInt8 OdResBuf::getInt8() const {
    return static_cast<OdInt8>(getInt64());
}
OdInt16 OdResBuf::getInt16() const {
    // Narrowing keeps the low bits without a range check: a stored 70000 reads as 4464.
    return static_cast<OdInt16>(getInt64());
}
OdInt32 OdResBuf::getInt32() const {
    return static_cast<OdInt32>(getInt64());
}

void OdResBuf::setInt8(OdInt8 value) {
    m_kind = kInt8;
    m_int = value;
}

void OdResBuf::setInt16(OdInt16 value) {
    m_kind = kInt16;
    m_int = value;
}

void OdResBuf::setInt32(OdInt32 value) {
    m_kind = kInt32;
    m_int = value;
}

OdCmColor OdResBuf::getColor() const {
    OdCmColor color;
    // A 16-bit value is a colour index, a 32-bit one the packed colour that setColor stores.
    if (m_kind == kInt16)
        color.setColorIndex(static_cast<OdInt16>(m_int));
    else if (m_kind == kInt32)
        color.setColor(static_cast<std::uint32_t>(m_int));
    else
        wrongKind();
    return color;
}

void OdResBuf::setColor(const OdCmColor& value) {
    m_kind = kInt32;
    m_int = static_cast<OdInt64>(value.color());
}

void OdResBuf::setInt64(OdInt64 value) {
    m_kind = kInt64;
    m_int = value;
}

OdGePoint3d OdResBuf::getPoint3d() const {
    if (m_kind != kPoint)
        wrongKind();
    return OdGePoint3d(m_real[0], m_real[1], m_real[2]);
}

void OdResBuf::setPoint3d(const OdGePoint3d& value) {
    m_kind = kPoint;
    m_real[0] = value.x;
    m_real[1] = value.y;
    m_real[2] = value.z;
}

OdGePoint2d OdResBuf::getPoint2d() const {
    return getPoint3d().convert2d();
}

void OdResBuf::setPoint2d(const OdGePoint2d& value) {
    // Stored with z = 0, so it equals a 3D point of the same x and y only when that point's z is
    // 0.
    setPoint3d(OdGePoint3d(value.x, value.y, 0.0));
}

OdGeVector3d OdResBuf::getVector3d() const {
    return getPoint3d().asVector();
}

void OdResBuf::setVector3d(const OdGeVector3d& value) {
    setPoint3d(OdGePoint3d(value.x, value.y, value.z));
}

OdDbHandle OdResBuf::getHandle() const {
    if (m_kind == kHandle)
        return OdDbHandle(static_cast<OdUInt64>(m_int));
    // Text is accepted as well, mirroring getString, which gives a handle as text.
    if (m_kind == kString)
        return OdDbHandle(m_string);
    wrongKind();
}

void OdResBuf::setHandle(const OdDbHandle& value) {
    m_kind = kHandle;
    // The unsigned handle goes through the signed m_int and back in getHandle with its bits
    // unchanged.
    m_int = static_cast<OdInt64>(static_cast<OdUInt64>(value));
}

OdDbObjectId OdResBuf::getObjectId(OdDbDatabase*) const {
    return held(kObjectId, m_id);
}

void OdResBuf::setObjectId(const OdDbObjectId& value) {
    m_kind = kObjectId;
    m_id = value;
}

const OdBinaryData& OdResBuf::getBinaryChunk() const {
    return held(kBinary, m_binary);
}

void OdResBuf::setBinaryChunk(const OdBinaryData& value) {
    m_kind = kBinary;
    m_binary = value;
}

OdRxObjectPtr OdResBuf::getObject() const {
    return held(kObject, m_object);
}

void OdResBuf::setObject(OdRxObject* value) {
    m_kind = kObject;
    m_object = value;
}

// Takes over code, kind and all value storage, but leaves m_next alone, so this node keeps its
// place in its own chain. Null or an object of another class raises.
void OdResBuf::copyFrom(const OdRxObject* other) {
    OdResBufPtr src = OdResBuf::cast(other);
    if (src.isNull())
        throw OdError_NotThatKindOfClass(other ? other->isA() : nullptr, desc());
    m_restype = src->m_restype;
    m_kind = src->m_kind;
    m_string = src->m_string;
    for (int i = 0; i < 3; ++i)
        m_real[i] = src->m_real[i];
    m_int = src->m_int;
    m_id = src->m_id;
    m_binary = src->m_binary;
    m_object = src->m_object;
}

bool OdResBuf::isEqualTo(const OdRxObject* other) const {
    OdResBufPtr o = OdResBuf::cast(other);
    // The kind must match as well as the code: Int16 5 and Int32 5 under one code are unequal.
    if (o.isNull() || o->m_restype != m_restype || o->m_kind != m_kind)
        return false;
    switch (m_kind) {
    case kNone:
        return true;
    case kString:
        return m_string == o->m_string;
    case kDouble:
        // Exact comparison without tolerance, as for points below.
        return m_real[0] == o->m_real[0];
    case kPoint:
        return m_real[0] == o->m_real[0] && m_real[1] == o->m_real[1] && m_real[2] == o->m_real[2];
    case kObjectId:
        return m_id == o->m_id;
    case kBinary:
        return m_binary == o->m_binary;
    case kObject:
        // Objects are equal only when they are the same instance; their contents are not compared.
        return m_object.get() == o->m_object.get();
    // Booleans, all integer widths and handles end here, as they keep their value in m_int.
    default:
        return m_int == o->m_int;
    }
}
