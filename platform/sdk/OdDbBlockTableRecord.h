#pragma once
// A block: a named collection of entities in the order they were appended. Model space, paper
// space and other layout blocks are tied to a layout; a block with a path is an external
// reference whose drawing, once resolved, is its xref database.

#include "OdDbFieldIo.h"
#include "OdDbObjectIterator.h"
#include "OdDbSymbolTableRecord.h"
#include "OdGeExtents3d.h"

#include <vector>

// What drawing a block comes to: the box of its entities in its own coordinates, and how many
// primitives one insert of it draws with every insert it nests expanded (an entity counts one).
struct OdDbBlockSummary {
    OdGeExtents3d extents;
    OdUInt64 size = 0;
};

// Sizes of nested inserts multiply quickly: they stop at the largest number rather than wrap.
inline OdUInt64 odSaturatingAdd(OdUInt64 a, OdUInt64 b) {
    return a > ~OdUInt64(0) - b ? ~OdUInt64(0) : a + b;
}
inline OdUInt64 odSaturatingMultiply(OdUInt64 a, OdUInt64 b) {
    return b != 0 && a > ~OdUInt64(0) / b ? ~OdUInt64(0) : a * b;
}

#define ODDB_BLOCK_FIELDS(X)                                                                                 \
    X(OdGePoint3d, origin, setOrigin, 10, (OdGePoint3d(0.0, 0.0, 0.0)))                                      \
    X(OdString, comments, setComments, 4, OdString())                                                        \
    X(OdString, pathName, setPathName, 1, OdString())                                                        \
    X(OdDbObjectId, getLayoutId, setLayoutId, 340, OdDbObjectId())

class OdDbBlockTableRecord : public OdDbSymbolTableRecord {
    ODRX_DECLARE_MEMBERS(OdDbBlockTableRecord);
    ODDB_DECLARE_FIELDS(ODDB_BLOCK_FIELDS)

    bool isLayout() const { return !getLayoutId().isNull(); }
    // Names of a star and a letter with a number ("*U12") belong to anonymous blocks.
    bool isAnonymous() const;
    bool isFromExternalReference() const { return !pathName().isEmpty(); }
    // Whether a live attribute definition is among the block's entities.
    bool hasAttributeDefinitions() const;
    // An external reference attached as an overlay: not followed when the referencing drawing is
    // itself referenced.
    bool isFromOverlayReference() const { return isFromExternalReference() && m_overlaid; }
    void setOverlaid(bool overlaid) {
        assertWriteEnabled();
        m_overlaid = overlaid;
    }

    // Adds the entity to the database with this block as its owner; returns its id.
    OdDbObjectId appendOdDbEntity(OdDbEntity* entity);
    OdDbObjectIteratorPtr newIterator(bool atBeginning = true, bool skipErased = true) const;
    // The ids of all entities, erased ones included, in append order. Entities are only ever
    // appended, so a position in the list keeps naming the same entity.
    const std::vector<OdDbObjectId>& entityIds() const { return m_entities->ids; }
    // True while the handles ascend along the list (as they do for entities appended in order).
    bool entityHandlesAscend() const { return m_entities->ascendingHandles; }
    // The position of the entity in entityIds(), or -1: found by its handle while the handles
    // ascend, else through an index of the list made when first asked.
    long entityPosition(const OdDbObjectId& id) const;

    // The objects that begin and end the block's definition in drawing files, made when first
    // asked for; null while the block is not in a database.
    OdDbObjectPtr openBlockBegin(OdDb::OpenMode mode = OdDb::kForRead) const;
    OdDbObjectPtr openBlockEnd(OdDb::OpenMode mode = OdDb::kForRead) const;
    const OdDbObjectId& blockBeginId() const { return m_blockBegin; }
    const OdDbObjectId& blockEndId() const { return m_blockEnd; }

    // The drawing of a resolved external reference; null otherwise.
    OdDbDatabase* xrefDatabase(bool includeUnresolved = false) const;
    // Binds the resolved drawing (the record keeps a reference on it).
    void setXrefDatabase(OdDbDatabase* db);

    // The block's summary, worked out once and kept while nothing a block draws through changes
    // (see OdDbDatabase::blockDrawingVersion): nested inserts are measured by their own blocks'
    // summaries, so that a block of nested inserts costs what its definitions hold, not what its
    // inserts expand to. A block met again inside itself adds nothing.
    OdDbBlockSummary summary() const;

    OdString dxfName() const override { return OdString("BLOCK_RECORD"); }

protected:
    OdDbBlockTableRecord() = default;

private:
    friend class OdDbFileAccess;
    void appendEntityId(const OdDbObjectId& id);
    // The id of the begin or end object, made when missing (the record in a database).
    OdDbObjectId markerId(OdDbObjectId& member, OdRxClass* cls) const;
    std::shared_ptr<OdDbEntityIdList> m_entities = std::make_shared<OdDbEntityIdList>();
    OdRxObjectPtr m_xrefDatabase;
    bool m_overlaid = false;
    mutable OdDbObjectId m_blockBegin;
    mutable OdDbObjectId m_blockEnd;
    mutable OdDbBlockSummary m_summary;
    mutable OdUInt64 m_summaryVersion = 0; // the drawing's version plus one; 0 while none is kept
    mutable bool m_summarizing = false;
};

typedef OdSmartPtr<OdDbBlockTableRecord> OdDbBlockTableRecordPtr;
