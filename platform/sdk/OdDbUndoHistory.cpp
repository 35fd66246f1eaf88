/*
 * Records the changes of a database and replays them for undo and redo. The record writers go
 * through beginRecord into an open group, which pushGroup packs into one block and hands to an
 * undo controller. A replay takes the newest block from one controller, decodes it, replays its
 * records from last to first and stores the counterparts written meanwhile in the other
 * controller. m_replaying decides which group receives records. Handover records hold object
 * addresses, so m_handedOver must keep those objects alive while blocks name them.
 */
#include "OdDbUndoHistory.h"

#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdDbMemoryDxfFiler.h"
#include "OdDbMemoryUndoController.h"
#include "OdDbStub.h"
#include "OdFlatMemStream.h"

#include <cstring>

namespace {
// Block layout, little-endian: magic, record count, check value of the records, size of the
// records, one start offset per record, then the records.
const OdUInt32 kBlockMagic = 0x42554446; // "FDUB"
const OdUInt8 kBlockType = 0;
// The count is at byte 4, the check value at 8, the size at 12 and the first offset at 20. Two
// records of 30 bytes together make a block of 20 + 16 + 30 = 66 bytes.
const size_t kFixedHeader = 4 + 4 + 4 + 8;

OdUInt32 checkValue(const OdUInt8* data, size_t size) {
    OdUInt32 h = 2166136261u; // FNV-1a
    for (size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 16777619u;
    return h;
}

template <class T> void put(std::vector<OdUInt8>& out, T value) {
    OdUInt8 bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Copies the bytes because fields need not be aligned: the eight-byte size starts at byte 12. The
// caller must have checked that the bytes exist.
template <class T> T get(const OdUInt8* data) {
    T value;
    std::memcpy(&value, data, sizeof(T));
    return value;
}

std::vector<OdUInt8> streamBytes(OdStreamBuf* stream) {
    std::vector<OdUInt8> bytes(static_cast<size_t>(stream->length()));
    stream->seek(0, OdDb::kSeekFromStart);
    if (!bytes.empty())
        stream->getBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
    return bytes;
}

// A decoded block: the records and their bounds, checked to lie within the data.
struct Step {
    std::vector<OdUInt8> bytes;
    // Points into bytes, so bytes must not be changed or reallocated once decode has run.
    const OdUInt8* records = nullptr;
    OdUInt64 recordsSize = 0;
    std::vector<OdUInt64> starts;

    // A record stores no length: it ends where the next begins. With starts 0, 12, 40 and
    // recordsSize 55, record 1 has 28 bytes and record 2 has 15.
    OdUInt64 endOf(size_t i) const { return i + 1 < starts.size() ? starts[i + 1] : recordsSize; }
};

// Decodes a block; a block that is not whole raises an OdError before anything is replayed.
void decode(Step& step) {
    const std::vector<OdUInt8>& b = step.bytes;
    if (b.size() < kFixedHeader || get<OdUInt32>(b.data()) != kBlockMagic)
        throw OdError(eFileInternalErr, OdString("The undo data of this step is damaged."));
    OdUInt32 count = get<OdUInt32>(b.data() + 4);
    OdUInt32 check = get<OdUInt32>(b.data() + 8);
    OdUInt64 recordsSize = get<OdUInt64>(b.data() + 12);
    // Multiplying in 64 bits keeps a large count from wrapping. The sizes must add up exactly, so
    // surplus bytes are refused as well as missing ones.
    OdUInt64 headerSize = kFixedHeader + static_cast<OdUInt64>(count) * 8;
    if (count > b.size() / 8 || headerSize + recordsSize != b.size())
        throw OdError(eEndOfFile, OdString("The undo data of this step is incomplete."));
    step.records = b.data() + headerSize;
    step.recordsSize = recordsSize;
    if (checkValue(step.records, static_cast<size_t>(recordsSize)) != check)
        throw OdError(eDwgCRCError, OdString("The undo data of this step does not match its check value."));
    // The check value covers only the records, so the offsets are tested here: the first must be 0
    // and each later one greater than the one before. Starts 0, 12, 12 fail, as previous is 13 by
    // then. This keeps the length that follows from endOf above zero.
    OdUInt64 previous = 0;
    for (OdUInt32 i = 0; i < count; ++i) {
        OdUInt64 start = get<OdUInt64>(b.data() + kFixedHeader + i * 8);
        if (start < previous || start >= recordsSize || (i == 0 && start != 0))
            throw OdError(eFileInternalErr, OdString("The undo data of this step is damaged."));
        step.starts.push_back(start);
        previous = start + 1;
    }
}

// Ends the replay state however the replay ends.
class ReplayScope {
public:
    explicit ReplayScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~ReplayScope() { m_flag = false; }

private:
    bool& m_flag;
};
} // namespace

OdDbUndoHistory::OdDbUndoHistory(OdDbDatabase* db) : m_db(db) {
    resetGroup(m_group);
    resetGroup(m_counterparts);
}

OdDbUndoHistory::~OdDbUndoHistory() = default;

void OdDbUndoHistory::resetGroup(Group& group) {
    // The filer and its buffer are kept from step to step; only the data goes.
    if (!group.filer)
        group.filer = OdDbMemoryFiler::createNew(OdDbDwgFiler::kUndoFiler, m_db);
    group.filer->seek(0, OdDb::kSeekFromStart);
    group.filer->stream()->truncate();
    group.starts.clear();
}

// Creates the controller on first use; a host that supplies none gets an OdDbMemoryUndoController.
OdDbUndoController* OdDbUndoHistory::controller(OdDbUndoControllerPtr& slot) {
    if (!slot) {
        if (OdDbHostAppServices* services = m_db->appServices())
            slot = services->newUndoController();
        if (!slot)
            slot = OdDbMemoryUndoController::createObject();
    }
    return slot.get();
}

OdDbDwgFiler* OdDbUndoHistory::filer() {
    if (m_replaying ? m_recordingOffDuringReplay : m_db->isUndoRecordingDisabled())
        return nullptr;
    return m_replaying ? m_counterparts.filer.get() : m_group.filer.get();
}

OdDbDwgFiler* OdDbUndoHistory::beginRecord(RecordKind kind, OdDbObject* target) {
    OdDbDwgFiler* f = filer();
    if (!f)
        return nullptr;
    // A replay must not clear the redo steps: redoing one of three would otherwise drop the other
    // two.
    if (!m_replaying && m_group.isEmpty() && hasRedo())
        m_redo->clearData(); // a new change: what was undone can no longer be redone
    Group& group = m_replaying ? m_counterparts : m_group;
    // The offset is taken before the kind is written, so it marks the record's first byte. The
    // database goes in as a null id, which replayRecord turns back into m_db.
    group.starts.push_back(f->tell());
    f->wrInt16(kind);
    f->wrSoftPointerId(target == m_db ? OdDbObjectId() : target->objectId());
    return f;
}

void OdDbUndoHistory::beginPartialRecord(OdDbObject* target) {
    beginRecord(kPartial, target);
}

void OdDbUndoHistory::beginIgnoredRecord(OdDbObject* target) {
    beginRecord(kIgnored, target);
}

// Writes the whole state and not a difference, so it must run before the object is changed.
void OdDbUndoHistory::recordSnapshot(OdDbObject* object) {
    OdDbDwgFiler* f = beginRecord(kSnapshot, object);
    if (!f)
        return;
    OdDbMemoryDxfFilerPtr groups = OdDbMemoryDxfFiler::createNew(m_db, OdDbDwgFiler::kUndoFiler);
    object->dxfOutFields(groups);
    object->writeXData(groups);
    groups->writeTo(f);
}

void OdDbUndoHistory::recordErasedState(OdDbObject* object) {
    if (OdDbDwgFiler* f = beginRecord(kErasedState, object))
        f->wrBool(object->isErased());
}

void OdDbUndoHistory::recordAppend(OdDbObject* object) {
    beginRecord(kAppend, object);
}

OdResult OdDbUndoHistory::handOver(OdDbObject* from, OdDbObject* to) {
    if (!from || !from->m_stub || !from->m_stub->database || !to || to == from || to->m_stub)
        return eInvalidInput;
    if (from->m_openMode != OdDb::kForWrite)
        return eNotOpenForWrite;
    // Recorded before the move, because afterwards the old object is no longer resident. With its
    // recording off the move still happens, but no record exists to reverse it.
    if (!from->m_undoDisabled)
        from->m_stub->database->undoHistory().recordHandOver(from);
    moveResidence(from, to);
    to->m_modifiedInOpen = true;
    return eOk;
}

void OdDbUndoHistory::moveResidence(OdDbObject* from, OdDbObject* to) {
    OdDbStub* stub = from->m_stub;
    // The database place owns one reference, counted by hand: this one for the new object is
    // matched by the release of the old one, which comes last because it may destroy it.
    to->addRef();
    to->m_stub = stub;
    to->m_ownDatabase = nullptr;
    to->m_ownerId = from->m_ownerId;
    to->m_erased = from->m_erased;
    to->m_openMode = OdDb::kForWrite;
    stub->object = to;
    from->dropCachedState();
    from->m_stub = nullptr;
    from->m_openMode = OdDb::kForWrite;
    from->m_newInOpen = from->m_modifiedInOpen = from->m_snapshotTaken = false;
    // The record's reference goes; whoever still holds the old object keeps it alive.
    from->release();
}

void OdDbUndoHistory::recordHandOver(OdDbObject* object) {
    if (OdDbDwgFiler* f = beginRecord(kHandOver, object)) {
        m_handedOver.push_back(OdSmartPtr<OdDbObject>(object));
        f->wrAddress(object);
    }
}

// Every change of the drawing stores a step: the block is built in one buffer kept from step to
// step, the records read straight into it behind the header.
void OdDbUndoHistory::pushGroup(Group& group, OdDbUndoController* to) {
    // An empty group stores nothing, so repeated startGroup calls leave no empty steps.
    if (group.isEmpty())
        return;
    OdStreamBuf* stream = group.filer->stream();
    const size_t size = static_cast<size_t>(stream->length());
    const size_t header = kFixedHeader + group.starts.size() * 8;
    std::vector<OdUInt8>& block = m_block;
    block.clear();
    block.reserve(header + size);
    // The check value is not known until the records are in the block, so 0 holds its place and is
    // overwritten at byte 8 below.
    putHeader(block, group.starts, 0, size);
    block.resize(header + size);
    if (size) {
        stream->seek(0, OdDb::kSeekFromStart);
        stream->getBytes(block.data() + header, static_cast<OdUInt32>(size));
    }
    const OdUInt32 check = checkValue(block.data() + header, size);
    std::memcpy(block.data() + 8, &check, sizeof(check));
    resetGroup(group);
    pushBlock(to);
}

void OdDbUndoHistory::pushRecords(const OdUInt8* records, OdUInt64 size, const std::vector<OdUInt64>& starts,
                                  OdDbUndoController* to) {
    std::vector<OdUInt8>& block = m_block;
    block.clear();
    block.reserve(kFixedHeader + starts.size() * 8 + size);
    putHeader(block, starts, checkValue(records, static_cast<size_t>(size)), size);
    block.insert(block.end(), records, records + size);
    pushBlock(to);
}

// The order and widths must match what decode reads, and the check value must stay at byte 8,
// where pushGroup fills it in.
void OdDbUndoHistory::putHeader(std::vector<OdUInt8>& block, const std::vector<OdUInt64>& starts,
                                OdUInt32 check, OdUInt64 size) {
    put<OdUInt32>(block, kBlockMagic);
    put<OdUInt32>(block, static_cast<OdUInt32>(starts.size()));
    put<OdUInt32>(block, check);
    put<OdUInt64>(block, size);
    for (OdUInt64 start : starts)
        put<OdUInt64>(block, start);
}

void OdDbUndoHistory::pushBlock(OdDbUndoController* to) {
    if (!m_blockStream)
        m_blockStream = OdFlatMemStream::createNew();
    // The stream lies over m_block itself, which the next step overwrites, so a controller has to
    // copy the bytes during pushData.
    m_blockStream->init(m_block.data(), m_block.size());
    to->pushData(m_blockStream, static_cast<OdUInt32>(m_block.size()), kBlockType);
}

void OdDbUndoHistory::startGroup() {
    pushGroup(m_group, controller(m_undo));
    if (hasRedo())
        m_redo->clearData();
    m_groupStarted = true;
}

bool OdDbUndoHistory::hasUndo() const {
    return !m_group.isEmpty() || (m_undo && m_undo->hasData());
}

bool OdDbUndoHistory::hasRedo() const {
    return m_redo && m_redo->hasData();
}

void OdDbUndoHistory::undo() {
    if (m_replaying)
        throw OdError(eInvalidOpenState);
    // Evaluating the argument creates m_undo if needed, even when the group is empty, so the
    // pointer is set for the lines below.
    pushGroup(m_group, controller(m_undo));
    m_groupStarted = false;
    if (m_undo->hasData())
        replayStep(m_undo, controller(m_redo));
}

void OdDbUndoHistory::redo() {
    if (m_replaying)
        throw OdError(eInvalidOpenState);
    if (!hasRedo())
        return;
    pushGroup(m_group, controller(m_undo));
    m_groupStarted = false;
    replayStep(m_redo, controller(m_undo));
}

void OdDbUndoHistory::clear() {
    resetGroup(m_group);
    // May be emptied only together with the stored blocks, whose handover records still name these
    // objects.
    m_handedOver.clear();
    if (m_undo)
        m_undo->clearData();
    if (m_redo)
        m_redo->clearData();
    m_groupStarted = false;
}

void OdDbUndoHistory::replayStep(OdDbUndoController* from, OdDbUndoController* to) {
    Step step;
    OdFlatMemStreamPtr target = OdFlatMemStream::createNew();
    OdUInt8 type = from->popData(target);
    step.bytes = streamBytes(target);
    try {
        decode(step);
    } catch (...) {
        // Keep the step where it was: nothing has been replayed.
        OdFlatMemStreamPtr back = OdFlatMemStream::createNew(step.bytes.data(), step.bytes.size());
        from->pushData(back, static_cast<OdUInt32>(step.bytes.size()), type);
        throw;
    }
    resetGroup(m_counterparts);
    // Recording stays as it was when the replay began: a replayed record that switches it off
    // (an UNDOCTL change) takes effect once the replay has ended, so the counterparts of the
    // step's other records are kept and the step can be redone whole.
    m_recordingOffDuringReplay = m_db->isUndoRecordingDisabled();
    size_t i = step.starts.size();
    {
        ReplayScope scope(m_replaying);
        try {
            // Records run backwards because each restores the state before its own change. Records
            // A, B are replayed as B, A, which writes counterparts B', A'; replaying those
            // backwards gives A', B', the original order.
            while (i-- > 0)
                replayRecord(step.records + step.starts[i], step.endOf(i) - step.starts[i]);
        } catch (...) {
            // Here i is the index of the failing record. If number 2 of 0 to 4 fails, the
            // counterparts of 4 and 3 go to the other controller, and records 0 and 1, which end
            // at starts[2], go back to the first.
            m_replaying = false;
            pushGroup(m_counterparts, to);
            // The records older than the failing one were not replayed: they stay undoable as a
            // step of their own, and the failure goes to the caller.
            if (i > 0)
                pushRecords(step.records, step.starts[i],
                            std::vector<OdUInt64>(step.starts.begin(), step.starts.begin() + i), from);
            throw;
        }
    }
    pushGroup(m_counterparts, to);
}

void OdDbUndoHistory::replayRecord(const OdUInt8* data, OdUInt64 size) {
    if (!m_reader) {
        m_reader = OdDbMemoryFiler::createNew(OdDbDwgFiler::kUndoFiler, m_db);
        m_readerStream = OdFlatMemStream::createNew();
        m_reader->setStream(m_readerStream);
    }
    // The stream covers this record alone, so positions and size count from its first byte.
    m_readerStream->init(const_cast<OdUInt8*>(data), size);
    OdDbMemoryFiler* f = m_reader;
    OdInt16 kind = f->rdInt16();
    OdDbObjectId targetId = f->rdSoftPointerId();

    OdDbObjectPtr holder;
    OdDbObject* target = m_db;
    if (!targetId.isNull()) {
        if (targetId.database() != m_db)
            throw OdError(eWrongDatabase);
        // Replay changes objects of read-only databases too: it only restores earlier states.
        holder = targetId.stub()->object;
        if (holder->m_openMode == OdDb::kNotOpen)
            holder->m_openMode = OdDb::kForRead;
        holder->m_openMode = OdDb::kForWrite;
        target = holder.get();
    }

    switch (kind) {
    case kPartial:
        if (f->tell() < size)
            target->applyPartialUndo(f, static_cast<OdRxClass*>(const_cast<void*>(f->rdAddress())));
        break;
    case kSnapshot: {
        OdDbMemoryDxfFilerPtr groups = OdDbMemoryDxfFiler::createNew(m_db, OdDbDwgFiler::kUndoFiler);
        groups->readFrom(f);
        // The present state is recorded before the old one overwrites it; it is what the opposite
        // direction restores.
        recordSnapshot(target);
        target->m_snapshotTaken = true;
        target->dxfInFields(groups);
        target->readXData(groups);
        target->m_modifiedInOpen = true;
        break;
    }
    case kErasedState: {
        bool wasErased = f->rdBool();
        if (wasErased != target->isErased()) {
            recordErasedState(target);
            target->m_erased = wasErased;
            m_db->fireObjectErased(target, wasErased);
        }
        break;
    }
    case kAppend:
        // The object is only marked erased and keeps its id, so the kReappend record can still
        // find it.
        beginRecord(kReappend, target);
        target->m_erased = true;
        m_db->fireObjectUnAppended(target);
        break;
    case kReappend:
        beginRecord(kAppend, target);
        target->m_erased = false;
        m_db->fireObjectReAppended(target);
        break;
    case kHandOver: {
        OdDbObject* previous = static_cast<OdDbObject*>(const_cast<void*>(f->rdAddress()));
        OdSmartPtr<OdDbObject> keep(previous);
        // Must precede the move, while target still holds the id. With recording on it also adds
        // target to m_handedOver, which keeps it alive after its place is gone.
        recordHandOver(target);
        moveResidence(target, previous);
        previous->m_modifiedInOpen = true;
        // Back in the database the record holds it; the list keeps only objects that are out.
        for (auto it = m_handedOver.begin(); it != m_handedOver.end(); ++it)
            if (it->get() == previous) {
                m_handedOver.erase(it);
                break;
            }
        break;
    }
    case kIgnored:
        break;
    default:
        throw OdError(eFileInternalErr, OdString("The undo data holds a record of an unknown kind."));
    }
}
