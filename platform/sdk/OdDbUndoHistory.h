#pragma once
// The undo record of one database: the records of the open undo group, the stored steps (in the
// undo controller the host services supply) and the steps that can be redone.
//
// A record starts with its kind and the object it belongs to (null for the database itself):
//   partial   the class marker and whatever the object wrote (replayed by applyPartialUndo);
//   snapshot  the object's DXF groups before the change (replayed by restoring them);
//   erased    the erased flag before an erase or unerase;
//   append    the object was added (undone by erasing it);
//   reappend  the counterpart of an undone append;
//   ignored   what an object with recording switched off wrote (passed over);
//   handover  the object that held the id before another took its place (put back by undo).
// A step is stored as one block: a header with a check value and the offset of every record,
// then the records. Replaying a record writes its counterpart into the group of the opposite
// direction, so undo builds the redo step and redo builds a new undo step. A record that fails
// during a replay ends it: the older records of its step stay stored as a step of their own.

#include "OdDbMemoryFiler.h"
#include "OdDbUndoController.h"
#include "OdFlatMemStream.h"

#include <vector>

class OdDbDatabase;
class OdDbObject;

class OdDbUndoHistory {
public:
    explicit OdDbUndoHistory(OdDbDatabase* db);
    ~OdDbUndoHistory();

    // The filer of the group being recorded, or null while recording is off.
    OdDbDwgFiler* filer();
    // Record writers; each does nothing while recording is off.
    void beginPartialRecord(OdDbObject* target);
    // A partial record of an object whose own recording is off: kept apart, never replayed.
    void beginIgnoredRecord(OdDbObject* target);
    void recordSnapshot(OdDbObject* object);
    void recordErasedState(OdDbObject* object);
    void recordAppend(OdDbObject* object);
    // Puts the new object in the old one's place in its database: it takes the id, the owner,
    // the erased state and the write open, and the old object leaves the database as if it had
    // never been added. The old object must be resident and open for write, the new one not
    // resident. Recorded so that undo puts the old object back. eInvalidInput or
    // eNotOpenForWrite otherwise, and nothing changes.
    static OdResult handOver(OdDbObject* from, OdDbObject* to);

    void startGroup();
    bool isGroupStarted() const { return m_groupStarted; }
    bool hasUndo() const;
    bool hasRedo() const;
    void undo();
    void redo();
    void clear();

private:
    enum RecordKind : OdInt16 {
        kPartial = 1,
        kSnapshot = 2,
        kErasedState = 3,
        kAppend = 4,
        kReappend = 5,
        kIgnored = 6,
        kHandOver = 7
    };

    struct Group {
        OdDbMemoryFilerPtr filer;
        std::vector<OdUInt64> starts;
        bool isEmpty() const { return starts.empty(); }
    };

    OdDbUndoController* controller(OdDbUndoControllerPtr& slot);
    OdDbDwgFiler* beginRecord(RecordKind kind, OdDbObject* target);
    void resetGroup(Group& group);
    // Stores the group as one block in the controller and empties it.
    void pushGroup(Group& group, OdDbUndoController* to);
    // Stores records (with the offset of each) as one block in the controller.
    void pushRecords(const OdUInt8* records, OdUInt64 size, const std::vector<OdUInt64>& starts,
                     OdDbUndoController* to);
    // The block header: magic, record count, check value, size of the records, their offsets.
    static void putHeader(std::vector<OdUInt8>& block, const std::vector<OdUInt64>& starts, OdUInt32 check,
                          OdUInt64 size);
    // Stores the block built in m_block in the controller.
    void pushBlock(OdDbUndoController* to);
    // Takes the newest block and replays it, recording counterparts into a new group stored in
    // `to`.
    void replayStep(OdDbUndoController* from, OdDbUndoController* to);
    void replayRecord(const OdUInt8* data, OdUInt64 size);
    // The history keeps an object that handed its place over alive while a record names it.
    void recordHandOver(OdDbObject* object);
    // Moves the database place (record, owner, open mode, erased state) from one object to another.
    static void moveResidence(OdDbObject* from, OdDbObject* to);

    OdDbDatabase* m_db;
    OdDbUndoControllerPtr m_undo;
    OdDbUndoControllerPtr m_redo;
    Group m_group;
    Group m_counterparts;
    // Reads one record at a time during a replay.
    OdDbMemoryFilerPtr m_reader;
    OdFlatMemStreamPtr m_readerStream;
    // The block being stored, and a stream over it, kept from step to step.
    std::vector<OdUInt8> m_block;
    OdFlatMemStreamPtr m_blockStream;
    bool m_groupStarted = false;
    bool m_replaying = false;
    // Objects that handed their place over, for the records that bring them back.
    std::vector<OdSmartPtr<OdDbObject>> m_handedOver;
    // Whether recording was off when the running replay began.
    bool m_recordingOffDuringReplay = false;
};
