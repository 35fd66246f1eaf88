#pragma once
// Base of every object a drawing database holds. An object is resident once it has been added to
// a database: the database then owns it through its id, and callers open it through the id for
// read or write. Opening hands out a reference; when the last opener's reference goes, the object
// is closed (reactors hear of a modification then).
//
// Changes are recorded for undo: a write-enabled object's first change in one open records a
// snapshot of its whole state (its DXF groups), and assertWriteEnabled(false, true) lets a class
// write a partial record of its own through the database's undo filer, which comes back to its
// applyPartialUndo.

#include "OdDbDwgFiler.h"
#include "OdDbDxfFiler.h"
#include "OdDbObjectId.h"
#include "OdGiDrawable.h"
#include "OdGsCache.h"
#include "OdResBuf.h"

#include <atomic>
#include <map>
#include <memory>

class OdDbAuditInfo;
class OdDbDatabase;
class OdDbStub;
class OdDbUndoHistory;

class OdDbObject : public OdGiDrawable {
    ODRX_DECLARE_MEMBERS(OdDbObject);

public:
    ~OdDbObject() override;

    // Objects count their own references (the close on the last opener's release depends on it):
    // make them with createObject, never inside OdRxObjectImpl or OdStaticRxObject.
    void addRef() final;
    void release() final;
    long numRefs() const override { return m_refs.load(); }

    OdDbObjectId objectId() const;
    OdDbObjectId ownerId() const { return m_ownerId; }
    void setOwnerId(const OdDbObjectId& ownerId);
    // The database the object lives in; null for an object that was never added to one.
    OdDbDatabase* database() const;
    bool isDBRO() const { return m_stub != nullptr; }

    OdDb::OpenMode openMode() const { return m_openMode; }
    bool isReadEnabled() const { return m_openMode != OdDb::kNotOpen || !m_stub; }
    bool isWriteEnabled() const { return m_openMode == OdDb::kForWrite || !m_stub; }
    bool isErased() const { return m_erased; }
    // True from the object's addition to a database until it is first closed.
    bool isNewObject() const { return m_newInOpen; }
    // True while the object is open and has been changed in this open. Graphics follow every
    // change, so both answer alike.
    bool isModified() const { return m_modifiedInOpen; }
    bool isModifiedGraphics() const { return m_modifiedInOpen; }

    // The graphics system's node of the object, or null; a change of the object marks the
    // node's box stale.
    OdGsCache* gsNode() const { return m_gsNode.get(); }
    void setGsNode(OdGsCache* node) { m_gsNode = node; }

    // Turns a read open into a write open; eLockViolation on a read-only database.
    OdResult upgradeOpen();
    OdResult downgradeOpen();

    // Erases (or, with false, unerases) the object; it must be open for write. The change is
    // recorded for undo and reported to the database's reactors. A class may refuse the change
    // (subErase); the object then stays as it was.
    OdResult erase(bool erasing = true);

    void assertReadEnabled() const;
    // Raises eNotOpenForWrite unless the object may be changed, then records the change for undo:
    // autoUndo takes a snapshot of the object's state (once per open); without it the caller
    // writes its own record through the database's undoFiler.
    void assertWriteEnabled(bool autoUndo = true, bool recordModified = true);

    void disableUndoRecording(bool disable) { m_undoDisabled = disable; }
    bool isUndoRecordingDisabled() const { return m_undoDisabled; }

    // Extended data. xData(app) gives the chain 1001 app, then the app's groups, or null; with an
    // empty name, the sections of all applications. setXData takes one or more sections; a
    // section without groups removes that application's data. An application that is not in the
    // database's registered-application table raises eInvalidRegApp.
    OdResBufPtr xData(const OdString& regappName = OdString()) const;
    void setXData(const OdResBuf* xdata);

    // DXF filing. dxfOut writes the class's DXF name as group 0, the fields and the extended data;
    // dxfIn reads what dxfOut wrote.
    virtual OdString dxfName() const;
    void dxfOut(OdDbDxfFiler* filer) const;
    OdResult dxfIn(OdDbDxfFiler* filer);
    virtual void dxfOutFields(OdDbDxfFiler* filer) const;
    virtual OdResult dxfInFields(OdDbDxfFiler* filer);

    // Replays a record that this object wrote through the undo filer; objClass is the class
    // marker the record began with. The base raises eNotThatKindOfClass: a class that writes its
    // own records must handle them and pass the others on to its parent class.
    virtual void applyPartialUndo(OdDbDwgFiler* undoFiler, OdRxClass* objClass);

    // Drawing: an object draws nothing unless its class does; persistent while resident.
    OdUInt32 setAttributes(OdGiDrawableTraits* traits) const override;
    bool worldDraw(OdGiWorldDraw* worldDraw) const override;
    void viewportDraw(OdGiViewportDraw*) const override {}
    bool isPersistent() const override { return m_stub != nullptr; }
    OdDbStub* id() const override { return m_stub; }

    // Takes over the state of an object of the same class (its groups and extended data), not
    // its identity or owner: clone gives a copy that is in no database.
    void copyFrom(const OdRxObject* other) override;

    // Checks the object's references and reports each fault to the audit; with fixErrors set
    // (and the object open for write) the fault is repaired. The base checks nothing.
    virtual OdResult audit(OdDbAuditInfo* auditInfo);

protected:
    // Asked before an erase or unerase takes place; a result other than eOk refuses it.
    virtual OdResult subErase(bool /*erasing*/) { return eOk; }

    OdDbObject();
    // Called once when the object is closed, before the reactors hear of a modification.
    virtual void subClose() {}

private:
    friend class OdDbDatabase;
    friend class OdDbUndoHistory;
    friend class OdDbObjectIdAccess;
    friend class OdDbBagFiling;

    void close();
    // What is kept about the object outside it (its graphics node's box, the program's caches)
    // no longer describes it.
    void dropCachedState();
    void readXData(OdDbDxfFiler* filer);
    void writeXData(OdDbDxfFiler* filer) const;
    void setErasedFlag(bool erased) { m_erased = erased; }

    std::atomic<long> m_refs{1};
    OdDbStub* m_stub = nullptr;
    // Set for a database object itself, which is never resident.
    OdDbDatabase* m_ownDatabase = nullptr;
    OdDbObjectId m_ownerId;
    OdDb::OpenMode m_openMode = OdDb::kForWrite;
    bool m_erased = false;
    bool m_undoDisabled = false;
    bool m_newInOpen = false;
    bool m_modifiedInOpen = false;
    bool m_snapshotTaken = false;
    bool m_closing = false;
    // Extended data per registered application, without the leading 1001 group; null while the
    // object has none, as most objects of a large drawing.
    typedef std::map<OdString, OdResBufPtr, OdStringLessNoCase> XDataSections;
    const XDataSections& xdataSections() const;
    std::unique_ptr<XDataSections> m_xdata;
    OdGsCachePtr m_gsNode;
};

typedef OdSmartPtr<OdDbObject> OdDbObjectPtr;
