#pragma once
// Walks the entities of a block in the order they were appended.

#include "OdDbEntity.h"
#include "OdDbHandle.h"

#include <memory>
#include <unordered_map>
#include <vector>

// The ids an iterator walks. A block shares its list with the iterators made from it until the
// block changes it (the block then changes a copy), so that making an iterator costs nothing
// and an iterator never sees entities appended after it was made. The index by id is made when
// a seek first asks for it.
struct OdDbEntityIdList {
    OdDbEntityIdList() = default;
    explicit OdDbEntityIdList(std::vector<OdDbObjectId> list) : ids(std::move(list)) {}
    // Adds the id at the end, keeping the index and the handle order up to date.
    void append(const OdDbObjectId& id);
    // The position of the id, or -1.
    long indexOf(const OdDbObjectId& id) const;

    std::vector<OdDbObjectId> ids;
    // True while the handles ascend along the list (as they do for entities appended in order).
    bool ascendingHandles = true;

private:
    mutable std::unordered_map<OdDbStub*, long> m_index;
    mutable bool m_indexed = false;
};

class OdDbObjectIterator : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdDbObjectIterator);

public:
    void start(bool atBeginning = true, bool skipErased = true);
    bool done() const;
    void step(bool forward = true, bool skipErased = true);
    OdDbObjectId objectId() const;
    OdDbEntityPtr entity(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;
    // Positions the iterator on that entity, erased or not; false (and the iterator unmoved) when
    // the list does not hold it.
    bool seek(const OdDbObjectId& id);
    // Positions the iterator on the first entity whose handle is not below the bound (the first
    // that is not erased, when skipErased), or past the end when there is none.
    void seekHandle(const OdDbHandle& bound, bool skipErased = true);
    // The position in the list (erased entities counted); past the end when done.
    long position() const { return m_index; }

protected:
    OdDbObjectIterator() = default;

private:
    friend class OdDbBlockTableRecord;
    friend class OdDbBlockReference;
    friend class OdDbVertexList;
    friend OdSmartPtr<OdDbObjectIterator> oddbNewViewportsActivityIterator(const class OdDbLayout* layout);
    void skip(bool forward, bool skipErased);
    const std::vector<OdDbObjectId>& ids() const { return m_list->ids; }
    void setIds(std::vector<OdDbObjectId> ids) {
        m_list = std::make_shared<OdDbEntityIdList>(std::move(ids));
    }

    std::shared_ptr<const OdDbEntityIdList> m_list = std::make_shared<OdDbEntityIdList>();
    long m_index = 0;
};

typedef OdSmartPtr<OdDbObjectIterator> OdDbObjectIteratorPtr;
