// Conversions of CFxAPIImpl between the drawing library's result buffers and wide chains.

#include "CFxAPIImpl.h"

#include "CFxDatabase.h"
#include "CFxSelectionSet.h"
#include "CKVTSelectionSets.h"
#include "FxKvtChains.h"
#include "OdDbSelectionSet.h"
#include "OdDxfCode.h"
#include "OdError.h"
#include "OdResBuf.h"
#include "kvt_resbufW.h"

#include <limits>
#include <new>

namespace {

// Both conversions return one of these two codes: 5100 on success, -5001 for any refusal. An empty
// chain counts as converted and gives a null result.
constexpr int kRtNorm = 5100;
constexpr int kRtError = -5001;

// Whether following next from the first element ever ends; a chain that loops would never be
// converted to the end.
template <class Node, class Next> bool Ends(Node* first, Next next) {
    // fast takes two steps for each step of slow, so inside a loop it must land on slow. For A, B,
    // C leading back to A the slow/fast pairs are B/C, C/B and A/A, and the third gives false. A
    // null first element skips the walk and counts as ending.
    Node* slow = first;
    Node* fast = first;
    while (fast && next(fast)) {
        slow = next(slow);
        fast = next(next(fast));
        if (slow == fast)
            return false;
    }
    return true;
}

OdResBuf* NextOf(OdResBuf* rb) {
    return rb->next().get();
}

const kvt_resbufW* NextOf(const kvt_resbufW* rb) {
    return rb->next;
}

bool IsExtendedData(int restype) {
    // 1000 and -3 lie outside this range: ToChain tests -3 itself, and a 1000 buffer is converted
    // like an ordinary group.
    return restype >= 1001 && restype <= 1999;
}

// One wide record for one SDK buffer through the single-value makers: 0, or -1 when it could not
// be made. The buffer's value is read by the type of its group code.
int MakeRecord(CFxAPIImpl& api, const OdResBuf& rb, OdDxfCode::Type type, kvt_resbufW** record) {
    const int restype = rb.restype();
    switch (type) {
    case OdDxfCode::Name:
    case OdDxfCode::String:
    case OdDxfCode::LayerName:
        return api.AppendString(restype, rb.getString().c_str(), record);
    case OdDxfCode::Bool:
        return api.AppendShort(restype, rb.getBool() ? 1 : 0, record);
    case OdDxfCode::Integer8:
        return api.AppendShort(restype, rb.getInt8(), record);
    case OdDxfCode::Integer16:
        return api.AppendShort(restype, rb.getInt16(), record);
    case OdDxfCode::Integer32:
        return api.AppendLong(restype, rb.getInt32(), record);
    case OdDxfCode::Double:
    case OdDxfCode::Angle:
        return api.AppendReal(restype, rb.getDouble(), record);
    case OdDxfCode::Point: {
        double point[3];
        CFxAPI::GetPointKVT(rb.getPoint3d(), point);
        return api.AppendPoint(restype, point, record);
    }
    case OdDxfCode::BinaryChunk: {
        // A record keeps the length of its chunk in 16 bits: a longer chunk would be cut short.
        const OdBinaryData& chunk = rb.getBinaryChunk();
        // 32767 bytes still fit. With 32768 the whole conversion fails, because ToChain gives up
        // at the first record it cannot make.
        if (chunk.size() > static_cast<unsigned>(std::numeric_limits<short>::max()))
            return -1;
        return api.AppendBinary(restype, chunk.asArrayPtr(), static_cast<int>(chunk.size()), record);
    }
    case OdDxfCode::Handle:
        // A handle travels as its text; in return MakeBuffer accepts a string record for a handle
        // code.
        return api.AppendString(restype, rb.getHandle().ascii().c_str(), record);
    case OdDxfCode::ObjectId:
    case OdDxfCode::SoftPointerId:
    case OdDxfCode::HardPointerId:
    case OdDxfCode::SoftOwnershipId:
    case OdDxfCode::HardOwnershipId: {
        int64_t name[2];
        CFxAPI::GetEntityName(rb.getObjectId(api.GetDatabaseIfAny()), name);
        return api.AppendName(restype, name, record);
    }
    default:
        return -1;
    }
}

// Appends the record after the tail; the first becomes the head.
void Link(kvt_resbufW*& head, kvt_resbufW*& tail, kvt_resbufW* record) {
    (head ? tail->next : head) = record;
    // The record must be a single one, since the tail moves straight onto it: of a longer list,
    // everything behind the first element would be lost at the next call.
    tail = record;
}

// Converts buffer by buffer in chain order. head grows as the records are made, so after false or
// an exception it holds a partial chain that the caller must free. Without xdata the walk stops at
// the first extended-data buffer, drops whatever follows and still succeeds.
bool ToChain(CFxAPIImpl& api, OdResBuf* first, bool xdata, bool marker, kvt_resbufW*& head) {
    kvt_resbufW* tail = nullptr;
    bool markerPending = marker;
    for (OdResBufPtr rb(first); !rb.isNull(); rb = rb->next()) {
        const int restype = rb->restype();
        if (IsExtendedData(restype) || restype == -3) {
            if (!xdata)
                break;
            // A marker buffer of its own (as the reverse conversion makes one) is the marker.
            if (markerPending || restype == -3) {
                // The marker flag only supplies a -3 that is missing: codes 0, 1001, 1040 become
                // 0, -3, 1001, 1040, while 0, -3, 1001 keeps its single marker because the flag is
                // cleared below.
                kvt_resbufW* record = nullptr;
                if (api.AppendShort(-3, 0, &record) != 0)
                    return false;
                Link(head, tail, record);
                markerPending = false;
            }
            if (restype == -3)
                continue;
        }
        const OdDxfCode::Type type = OdDxfCode::_getType(restype);
        // One buffer of an unknown type fails the whole chain instead of being skipped. The test
        // relies on the order of the SDK's type values.
        if (type < OdDxfCode::Name || type > OdDxfCode::HardOwnershipId)
            return false;
        kvt_resbufW* record = nullptr;
        if (MakeRecord(api, *rb, type, &record) != 0)
            return false;
        Link(head, tail, record);
    }
    return true;
}

// The drawing library's pick set of a registered selection set: its members when converted.
OdResBufPtr PickSetBuffer(CFxAPIImpl& api, int restype, const int64_t* name) {
    CKVTSelectionSets* sets = api.GetSelectionSets();
    CFxSelectionSet* set = sets ? sets->Lookup(name) : nullptr;
    // An unregistered name gives a null buffer while known stays true in MakeBuffer, so the record
    // is left out and the conversion goes on.
    if (!set)
        return OdResBufPtr();
    OdDbSelectionSetPtr members = OdDbSelectionSet::createObject(api.GetDatabaseIfAny());
    for (const OdDbObjectId& id : set->GetIdArray())
        members->append(id);
    OdResBufPtr rb = OdResBuf::newRb(restype);
    rb->setPickSet(members.get());
    return rb;
}

// A buffer of restype 5000 given the record's restype, without a value.
OdResBufPtr Bare(int restype) {
    OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtNone);
    rb->setRestype(restype);
    return rb;
}

// The SDK buffer for one wide record. Null when the record makes none: known tells whether its
// value kind has a form at all.
OdResBufPtr MakeBuffer(CFxAPIImpl& api, const kvt_resbufW& record, bool& known) {
    const int restype = record.restype;
    const OdDxfCode::Type type = OdDxfCode::_getType(restype);
    const auto typeIs = [type](OdDxfCode::Type a, OdDxfCode::Type b) { return type == a || type == b; };
    known = true;
    // Two classifications have to agree: valueType tells which member of the record's value is
    // filled, type which kind of value the SDK expects under that code. Where they differ the case
    // breaks out, and the null result with known still true makes the caller skip the record.
    const int valueType = api.RestypeValueType(restype);
    if (valueType == 5000 || FxIsValuelessType(valueType))
        return Bare(restype);
    switch (valueType) {
    case 5001:
    case 5004:
    case 5008:
        if (typeIs(OdDxfCode::Double, OdDxfCode::Angle))
            return OdResBuf::newRb(restype, record.value.real);
        break;
    case 5002:
        if (type == OdDxfCode::Point) {
            OdGePoint3d point;
            CFxAPI::GetPoint3D(record.value.point, point);
            return OdResBuf::newRb(restype, point.convert2d());
        }
        break;
    case 5003: {
        const short value = record.value.shortValue;
        OdResBufPtr rb = OdResBuf::newRb(restype);
        if (type == OdDxfCode::Bool)
            rb->setBool(value != 0);
        else if (type == OdDxfCode::Integer8)
            rb->setInt8(static_cast<OdInt8>(value & 0xFF));
        else if (type == OdDxfCode::Integer16)
            rb->setInt16(value);
        else if (type == OdDxfCode::Integer32)
            rb->setInt32(value);
        else
            break;
        return rb;
    }
    case 5005:
        if (typeIs(OdDxfCode::Name, OdDxfCode::String) || typeIs(OdDxfCode::LayerName, OdDxfCode::Handle))
            return OdResBuf::newRb(restype, OdString(record.value.string ? record.value.string : u""));
        break;
    case 5006:
        if (OdDxfCode::isObjectId(restype) || restype == OdResBuf::kRtEntName) {
            OdDbObjectId id;
            CFxAPI::GetObjectId(record.value.name, id);
            OdResBufPtr rb = Bare(restype);
            rb->setObjectId(id);
            return rb;
        }
        break;
    case 5007:
        return PickSetBuffer(api, restype, record.value.name);
    case 5009:
        if (type == OdDxfCode::Point) {
            OdGePoint3d point;
            CFxAPI::GetPoint3D(record.value.point, point);
            return OdResBuf::newRb(restype, point);
        }
        break;
    case 5010:
        if (type == OdDxfCode::Integer32)
            return OdResBuf::newRb(restype, static_cast<OdInt32>(record.value.longValue));
        break;
    case 5022:
        if (type == OdDxfCode::BinaryChunk) {
            // Binary groups of every code become extended-data chunks.
            const int length = record.value.binary.bytes ? record.value.binary.length : 0;
            OdBinaryData chunk;
            // A null byte pointer or a length of zero or less still makes a buffer, with an empty
            // chunk.
            if (length > 0) {
                const auto* bytes = reinterpret_cast<const OdUInt8*>(record.value.binary.bytes);
                chunk.resize(static_cast<unsigned>(length));
                std::copy(bytes, bytes + length, chunk.asArrayPtr());
            }
            OdResBufPtr rb = Bare(OdResBuf::kDxfXdBinaryChunk);
            rb->setBinaryChunk(chunk);
            return rb;
        }
        break;
    default:
        // Unlike the breaks above, this makes the caller refuse the whole chain rather than leave
        // out one record.
        known = false;
        break;
    }
    return OdResBufPtr();
}

} // namespace

// On success the caller owns the wide chain and releases it with FreeResbufChainW. When result
// itself is not null, a failure leaves *result null.
int CFxAPIImpl::OdResBufToResbufChain(OdResBuf* chain, kvt_resbufW** result, bool xdata, bool marker) {
    if (!result)
        return kRtError;
    *result = nullptr;
    if (!Ends(chain, [](OdResBuf* rb) { return NextOf(rb); }))
        return kRtError;
    ResetMakerFailure();
    kvt_resbufW* head = nullptr;
    bool done = false;
    try {
        // head is declared outside the try block so that the records made before an exception can
        // still be freed below.
        done = ToChain(*this, chain, xdata, marker, head);
    } catch (const OdError&) {
        // A buffer whose value is not of its group code's type.
    } catch (const std::bad_alloc&) {
    }
    if (!done) {
        FreeResbufChainW(head);
        return kRtError;
    }
    *result = head;
    return kRtNorm;
}

int CFxAPIImpl::ConvertFromOdResBuf(OdResBuf* chain, kvt_resbufW** result, bool xdata, bool marker) {
    // Adds a reference for the length of the conversion, so the chain cannot disappear under the
    // walk.
    const OdResBufPtr held(chain);
    return OdResBufToResbufChain(held.get(), result, xdata, marker);
}

// *result must come in as null or as a buffer the caller holds a reference to, since success
// releases it. The caller then takes over one reference to the new head, as SetVarW does with
// attach. On failure *result keeps its old value.
int CFxAPIImpl::ResbufChainToOdResBuf(const kvt_resbufW* chain, OdResBuf** result) {
    if (!result || !Ends(chain, [](const kvt_resbufW* rb) { return NextOf(rb); }))
        return kRtError;
    OdResBufPtr head;
    try {
        OdResBufPtr tail;
        for (const kvt_resbufW* record = chain; record; record = record->next) {
            // Group 999 is a DXF comment and carries no data, so it is passed over before
            // MakeBuffer could refuse or convert it.
            if (record->restype == 999)
                continue;
            bool known = false;
            const OdResBufPtr rb = MakeBuffer(*this, *record, known);
            if (!known)
                return kRtError;
            if (rb.isNull())
                continue;
            if (head.isNull())
                head = rb;
            else
                tail->setNext(rb.get());
            tail = rb;
        }
    } catch (const OdError&) {
        return kRtError;
    } catch (const std::bad_alloc&) {
        return kRtError;
    }
    // The old chain is let go only after everything has been converted, so a failed call leaves
    // the caller's buffer in place.
    if (*result)
        (*result)->release();
    *result = head.detach();
    return kRtNorm;
}
