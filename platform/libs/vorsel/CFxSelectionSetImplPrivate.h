#pragma once
// The render library's selection set of one document: the ids in the order they entered, the
// reactors told when a selection starts and ends, and a cached id array for callers that want
// the ids as one array.

#include "CFxSelectionSet.h"

#include <vector>

class CFxDocument;

class CFxSelectionSetImplPrivate : public CFxSelectionSet {
public:
    // flag: the set belongs to the document's own selection (main or working set) rather than
    // to one command.
    CFxSelectionSetImplPrivate(CFxDocument* document, bool flag);
    ~CFxSelectionSetImplPrivate() override;

    // Selection sets come from the library's own pool.
    static void* operator new(std::size_t size);
    static void operator delete(void* block);

    bool Append(const OdDbObjectId& id, bool flag) override;
    bool Remove(const OdDbObjectId& id) override;
    void Clear() override;
    bool IsMember(const OdDbObjectId& id) const override;
    unsigned GetCount() const override { return static_cast<unsigned>(m_ids.size()); }
    const std::vector<OdDbObjectId>& GetIdArray() override;

    void AddReactor(CFxSelectionSetReactor* reactor) override;
    void RemoveReactor(CFxSelectionSetReactor* reactor) override;
    void OnSelectionStarted(int method, const std::vector<OdGePoint3d>& points, CFxView* view) override;
    void OnSelectionEnded() override;

    // Bookkeeping of the base when an object enters or leaves; subclasses call it.
    void OnObjectAppended(const OdDbObjectId& id) override;
    void OnObjectRemoved(const OdDbObjectId& id) override;

    CFxDocument* GetDocument() const { return m_document; }
    bool GetFlag() const { return m_flag; }
    // Whether a pick selects the entity nested in a block reference rather than the reference.
    void SetNestedEntitySelection(bool nested) { m_nested = nested; }
    bool IsNestedEntitySelection() const { return m_nested; }
    // The cached id array is built again on the next GetIdArray.
    void InvalidateIdArray() { m_idArrayValid = false; }
    bool IsIdArrayValid() const { return m_idArrayValid; }

protected:
    // Adds the ids that are not held yet, in order, reporting each through OnObjectAppended.
    void AddIds(const std::vector<OdDbObjectId>& ids);

private:
    friend class CFxTemporarySet;

    CFxDocument* m_document;
    bool m_flag;
    bool m_nested = false;
    std::vector<OdDbObjectId> m_ids;
    std::vector<OdDbObjectId> m_idArray;
    bool m_idArrayValid = false;
    std::vector<CFxSelectionSetReactor*> m_reactors;
};

// A set of objects gathered for one selection step, merged into its target set at the end.
class CFxTemporarySet {
public:
    explicit CFxTemporarySet(CFxSelectionSetImplPrivate* target) : m_target(target) {}

    // Adds an entity with its graphics markers (kept for the sub-entity paths of a later step).
    void AddEntity(const OdDbObjectId& id, const std::vector<long>& markers);
    // Moves the gathered objects into the target; those it holds already are skipped.
    void Merge(CFxSelectionSetImplPrivate* target);
    const std::vector<OdDbObjectId>& GetIds() const { return m_ids; }

private:
    CFxSelectionSetImplPrivate* m_target;
    std::vector<OdDbObjectId> m_ids;
};
