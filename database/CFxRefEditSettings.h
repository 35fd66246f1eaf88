#pragma once
// The state of one in-place reference edit: the block being edited (and, for an external
// reference, the xref's block in the host drawing), the working set of objects taking part and
// the translation between the block's and the host's coordinates.

#include "CFxHistoryStack.h"
#include "OdDbObjectId.h"
#include "OdGeVector3d.h"

#include <vector>

class OdDbObject;

class CFxRefEditSettings : public CFxHistoryItem {
public:
    CFxHistoryItem* Clone() const override { return new CFxRefEditSettings(*this); }

    bool IsXref() const { return m_isXref; }
    void SetXref(bool isXref) { m_isXref = isXref; }
    // The xref's block in the host drawing; null for a block of the host.
    const OdDbObjectId& GetXrefBlockId() const { return m_xrefBlockId; }
    void SetXrefBlockId(const OdDbObjectId& id) { m_xrefBlockId = id; }
    // The block being edited.
    const OdDbObjectId& GetBlockId() const { return m_blockId; }
    void SetBlockId(const OdDbObjectId& id) { m_blockId = id; }

    // The working set, in the order the objects joined it; an object is in it at most once.
    const std::vector<OdDbObjectId>& GetObjects() const { return m_objects; }
    bool HasObject(const OdDbObjectId& id) const;
    // Adds a resident object; null or present objects change nothing. The flag is kept for
    // callers that add objects made by the edit itself; the set treats both kinds alike.
    void AppendObject(const OdDbObject* object, bool madeByEdit);
    void RemoveObject(const OdDbObjectId& id);

    // The drawing's events while the edit runs. An object whose append is undone leaves the
    // working set; an erased member leaves it and comes back when it is unerased; a modified
    // member is remembered as changed by the edit.
    void ObjectUnAppended(const OdDbObject* object);
    void ObjectErased(const OdDbObject* object, bool erased);
    void ObjectModified(const OdDbObject* object);
    const std::vector<OdDbObjectId>& GetModifiedObjects() const { return m_modified; }

    // Whether the edited reference is locked against other edits while the edit is named.
    bool IsXRefLocked() const { return m_xrefLocked; }
    void LockXRef(bool lock) { m_xrefLocked = lock; }

    const OdGeVector3d& GetBaseTranslation() const { return m_baseTranslation; }
    void SetBaseTranslation(const OdGeVector3d& translation) { m_baseTranslation = translation; }

private:
    bool m_isXref = false;
    OdDbObjectId m_xrefBlockId;
    OdDbObjectId m_blockId;
    std::vector<OdDbObjectId> m_objects;
    std::vector<OdDbObjectId> m_erasedMembers;
    std::vector<OdDbObjectId> m_modified;
    OdGeVector3d m_baseTranslation;
    bool m_xrefLocked = false;
};
