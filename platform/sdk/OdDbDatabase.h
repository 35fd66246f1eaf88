#pragma once
// A drawing database: the objects of one drawing, reached through their ids; the symbol tables,
// the named objects dictionary with the layout and group dictionaries; the header variables; the
// database reactors; and the undo record of every change.
//
// Databases are made by the host services (createDatabase), which decide the class of every
// database through their databaseClass, so a program's own database subclass is what every
// database is.
//
// Undo: changes are recorded into the open undo group. startUndoRecord closes that group as one
// step and opens the next; undo takes back the newest step, replaying its records newest first,
// and the replay's own records make the redo step. Any new change drops what could be redone.

#include "OdCodePageId.h"
#include "OdDbDate.h"
#include "OdDbHandleTable.h"
#include "OdDbHeaderVariables.h"
#include "OdDbObject.h"
#include "OdDbSysVarTable.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"
#include "OdSecurityParams.h"
#include "OdStreamBuf.h"

#include <memory>
#include <vector>

class OdDbAuditInfo;
class OdDbDatabaseReactor;
class OdDbFileAccess;
class OdDbHostAppServices;
class OdDbSysVarTable;
class OdDbUndoHistory;

class OdDbDatabase : public OdDbObject {
    ODRX_DECLARE_MEMBERS(OdDbDatabase);

public:
    ~OdDbDatabase() override;

    // The host services that made the database; null for one made without them.
    OdDbHostAppServices* appServices() const { return m_services; }
    // Sets up a database that was just constructed: remembers the services and, with
    // defaultObjects, makes the tables and objects every drawing has (see createDefaultObjects).
    void initialize(OdDbHostAppServices* services, bool defaultObjects = true,
                    OdDb::MeasurementValue measurement = OdDb::kEnglish);

    // A read-only database refuses write opens of its objects (eLockViolation).
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    virtual OdString getFilename() const { return m_fileName; }
    // Set by the code that reads or writes the drawing's file.
    void setFilename(const OdString& fileName) { m_fileName = fileName; }

    // Files
    // Reads a drawing (DXF, binary DXF or a drawing file of this SDK) into this database, which
    // must be bare: made without default objects and still empty. With an audit object the read
    // is tolerant: damage is repaired where it can be and each repair is reported to the audit.
    // Errors are OdErrors: eUnsupportedFileVersion, eNoPassword, eInvalidPassword,
    // eNotValidDrawingFile, eDwgCRCError, eEndOfFile, eInvalidDxfCode and eOutOfMemory for
    // sizes the input cannot hold. With partialLoad the stream stays attached until closeInput.
    void readFile(OdStreamBuf* stream, bool partialLoad = false, OdDbAuditInfo* audit = nullptr,
                  const OdString& password = OdString());
    // Writes the drawing in the format and version. Nothing reaches the stream unless the whole
    // file could be made, so a failed write leaves the target as it was.
    void writeFile(OdStreamBuf* stream, OdDb::SaveType type, OdDb::DwgVersion version,
                   bool saveThumbnailImage = false, int dxfPrecision = 16);
    // The version of the file the drawing was read from; the current version for a new drawing.
    OdDb::DwgVersion originalFileVersion() const { return m_originalVersion; }
    // The version of the last write; the original version until one happens.
    OdDb::DwgVersion lastSavedAsVersion() const { return m_lastSavedVersion; }
    // Detaches the database from the stream it was read from.
    void closeInput() { m_input.release(); }
    bool isInputAttached() const { return !m_input.isNull(); }
    // The password protection of the next write; a non-empty password with kEncryptData encrypts.
    void setSecurityParams(const OdSecurityParams& params, bool setDbMod = true);
    bool securityParams(OdSecurityParams& params) const;
    // Audits every object (OdDbObject::audit, each opened for write when errors are to be fixed)
    // and the current layer, line type and styles of the header.
    void auditDatabase(OdDbAuditInfo* auditInfo);

    // The thumbnail image stored with the drawing (raw bytes as given).
    const OdBinaryData& thumbnailBitmap() const { return m_thumbnail; }
    void setThumbnailBitmap(const OdBinaryData& bitmap) { m_thumbnail = bitmap; }

    // Objects
    // Makes the object resident, owned by ownerId, and returns its id. Database reactors hear of
    // the append; undo takes it back (the object is then erased until a redo).
    OdDbObjectId addOdDbObject(OdDbObject* object, const OdDbObjectId& ownerId = OdDbObjectId(),
                               const OdDbHandle& handle = OdDbHandle());
    OdDbObjectId getOdDbObjectId(const OdDbHandle& handle) const;
    // Whether the id names an object of this database; the id is compared, never followed, so a
    // stale or made-up id is safe to ask about.
    bool holdsObjectId(const OdDbObjectId& id) const;

    // A new drawing holding copies of the entities (with the blocks, layers, line types and
    // styles they use) in its model space, its insertion base the base point. Ids that are
    // null, erased, not entities or of another drawing raise eInvalidInput and nothing is made.
    OdSmartPtr<OdDbDatabase> wblock(const OdDbObjectIdArray& ids, const OdGePoint3d& basePoint);
    // Makes the model space of the source a new block of this drawing named blockName, its base
    // point the source's INSBASE; records this drawing has under the same names are kept. An
    // empty or taken name raises eInvalidInput or eDuplicateKey.
    OdDbObjectId insert(const OdString& blockName, OdDbDatabase* source, bool preserveSourceDatabase = true);
    OdDbHandle handseed() const { return OdDbHandle(m_nextHandle); }
    // Keeps in the array only the ids that the drawing can do without: those that no live object
    // names through a name group, a hard pointer or its extended data's application, and that are
    // no built-in record ("0", "Continuous", "Standard", "ACAD" ...), no current record and no
    // layout block.
    void purge(OdDbObjectIdArray& ids) const;
    // Goes up whenever an object changes that what a block draws may depend on: an entity of a
    // block that is not a layout's, a block, a style. What is kept about blocks (their summaries)
    // holds while it stays the same.
    OdUInt64 blockDrawingVersion() const { return m_blockDrawingVersion; }
    // Goes up whenever any object of the drawing changes, is added or goes: what is made from the
    // drawing's objects (the views of a sheet's viewports) holds while it stays the same.
    OdUInt64 changeVersion() const { return m_changeVersion; }
    // Called before an object of the drawing changes.
    void noteObjectChange(const OdDbObject* object);

    // Tables and dictionaries; null ids in a database made without default objects.
    OdDbObjectId getBlockTableId() const { return m_blockTableId; }
    OdDbObjectId getLayerTableId() const { return m_layerTableId; }
    OdDbObjectId getTextStyleTableId() const { return m_textStyleTableId; }
    OdDbObjectId getLinetypeTableId() const { return m_linetypeTableId; }
    OdDbObjectId getViewTableId() const { return m_viewTableId; }
    OdDbObjectId getUCSTableId() const { return m_ucsTableId; }
    OdDbObjectId getViewportTableId() const { return m_viewportTableId; }
    OdDbObjectId getRegAppTableId() const { return m_regAppTableId; }
    OdDbObjectId getDimStyleTableId() const { return m_dimStyleTableId; }
    OdDbObjectId getNamedObjectsDictionaryId() const { return m_namedObjectsId; }
    // Entries "ACAD_LAYOUT" and "ACAD_GROUP" of the named objects dictionary.
    OdDbObjectId getLayoutDictionaryId(bool createIfNotFound = false);
    OdDbObjectId getGroupDictionaryId(bool createIfNotFound = false);
    // Entry "ACAD_TABLESTYLE" of the named objects dictionary.
    OdDbObjectId getTableStyleDictionaryId(bool createIfNotFound = false);
    OdDbObjectId getModelSpaceId() const;
    // The block of the paper layout that was active last.
    OdDbObjectId getPaperSpaceId() const;
    OdDbObjectId getLinetypeByLayerId() const;
    OdDbObjectId getLinetypeByBlockId() const;
    OdDbObjectId getLinetypeContinuousId() const;
    // The text style "Standard"; null when the drawing has none.
    OdDbObjectId getTextStyleStandardId() const;
    // Whether the registered-application table has that application.
    bool isRegAppRegistered(const OdString& appName) const;

    // Layouts: the current one is the model layout while TILEMODE is on, else the paper layout
    // that was made current last.
    OdDbObjectId currentLayoutId() const;
    OdDbObjectId getActiveLayoutBTRId() const;
    OdDbObjectId findLayoutNamed(const OdString& name) const;
    void setCurrentLayout(const OdDbObjectId& layoutId);
    void setCurrentLayout(const OdString& name);

// Header variables, from the table of OdDbHeaderVariables.h.
#define ODDB_HV_DECLARE_RW(Type, NAME) void set##NAME(Type value);
#define ODDB_HV_DECLARE_RO(Type, NAME)
#define ODDB_HV_DECLARE_VSET(Type, NAME)
#define ODDB_HV_DECLARE_VGET(Type, NAME)
#define ODDB_HV_GETTER_RW(Type, NAME)                                                                        \
    Type get##NAME() const {                                                                                 \
        return m_header.NAME;                                                                                \
    }
#define ODDB_HV_GETTER_RO ODDB_HV_GETTER_RW
#define ODDB_HV_GETTER_VSET ODDB_HV_GETTER_RW
#define ODDB_HV_GETTER_VGET(Type, NAME)
#define ODDB_HV_DECLARE(Type, NAME, dflt, access)                                                            \
    ODDB_HV_GETTER_##access(Type, NAME) ODDB_HV_DECLARE_##access(Type, NAME)
    ODDB_HEADER_VARIABLES(ODDB_HV_DECLARE)
#undef ODDB_HV_DECLARE

    // The current layer; an id that is not a live layer of this database raises eInvalidInput.
    virtual void setCLAYER(OdDbObjectId layerId);
    // Switches between model space and the current paper layout.
    virtual void setTILEMODE(bool tileMode);
    // Makes the named UCS current in the space shown (UCSNAME on the model tab, PUCSNAME on a
    // sheet) and takes over its origin and axes. An id that is not a live UCS of this database
    // raises eInvalidInput.
    void setCurrentUCS(const OdDbObjectId& ucsId);
    virtual void setUSRTIMER(bool timerOn);
    virtual OdDbDate getTDUSRTIMER() const {
        return m_header.TDUSRTIMER;
    }

    // The legacy dimension fit setting (0 to 5), kept as the header variable DIMFIT. A value
    // outside 0 to 5 raises eInvalidInput and changes nothing.
    OdInt16 dimfit() const {
        return getDIMFIT();
    }
    void setDimfit(OdInt16 value);

    // Variables by name, through the system-variable dictionary: header variables and the
    // variables computed from the active viewport. A value to set goes through the dictionary
    // entry's map function first (direction 1: CTAB's turns a layout name into the layout's id);
    // a value read is in its stored form, which by-name readers map with direction 0. Unknown names raise
    // eKeyNotFound, a read-only variable eNotApplicable, an unsuitable value eInvalidInput.
    // A variable read before is read straight through its kept getter.
    OdResBufPtr getSysVar(const OdString& name) const {
        if (OdDbSysVarTable::GetFn kept = OdDbSysVarTable::keptGetter(name))
            return kept(this);
        return OdDbSysVarTable::get(this, name);
    }
    void setSysVar(const OdString& name, const OdResBuf* value);

    // Reactors are held without a reference and told of events in the order they were added.
    virtual void addReactor(OdDbDatabaseReactor* reactor);
    virtual void removeReactor(OdDbDatabaseReactor* reactor);

    // Undo
    // Closes the open undo group as one step and opens the next; does nothing while blocked.
    void startUndoRecord();
    // While blocked, the changes of several commands gather in one step.
    void blockUndoRecording(bool block) {
        m_undoBlocked = block;
    }
    bool isUndoBlocked() const {
        return m_undoBlocked;
    }
    bool isUndoBlockStarted() const;
    // The filer that records go to; null while undo recording is off.
    OdDbDwgFiler* undoFiler();
    bool hasUndo() const;
    bool hasRedo() const;
    // Takes back the newest step; a step whose data cannot be read whole raises an OdError and
    // changes nothing. Does nothing when there is no step.
    void undo();
    void redo();
    void clearUndo();

    // Replays the database's own records (header variables); records of another class raise
    // eNotThatKindOfClass.
    void applyPartialUndo(OdDbDwgFiler* undoFiler, OdRxClass* objClass) override;

    // Events, sent by the objects of this database.
    void fireObjectAppended(const OdDbObject* object);
    void fireObjectUnAppended(const OdDbObject* object);
    void fireObjectReAppended(const OdDbObject* object);
    void fireObjectOpenedForModify(const OdDbObject* object);
    void fireObjectModified(const OdDbObject* object);
    void fireObjectErased(const OdDbObject* object, bool erased);
    void fireHeaderSysVarWillChange(const OdString& name);
    void fireHeaderSysVarChanged(const OdString& name);

    OdDbUndoHistory& undoHistory();

    // Transactions, nested. While one is open, every object of the database that changes is
    // noted with its state before the change; abortTransaction gives each noted object that
    // state back (its groups, extended data and erased flag), endTransaction keeps the changes.
    void startTransaction();
    void endTransaction();
    void abortTransaction();
    int numActiveTransactions() const {
        return static_cast<int>(m_transactions.size());
    }
    // Called by an object before a change while a transaction is open.
    void noteTransactionChange(OdDbObject* object);

    OdString dxfName() const override {
        return OdString("DATABASE");
    }

protected:
    OdDbDatabase();

    // Makes the symbol tables (block, layer, line type, text style, view, UCS, viewport, dimension
    // style, registered application), the named objects dictionary with the layout and group
    // dictionaries, model and paper space with their layouts "Model" and "Layout1", layer "0",
    // line types "ByBlock", "ByLayer" and "Continuous", text style and dimension style
    // "Standard", application "ACAD" and the viewport "*ACTIVE", and points the header
    // variables at them. Undo is not recorded.
    virtual void createDefaultObjects(OdDb::MeasurementValue measurement);

private:
    friend class OdDbUndoHistory;
    friend class OdDbSysVarTable;
    friend class OdDbFileAccess;
#define ODDB_HV_FRIEND_RW(Type, NAME)
#define ODDB_HV_FRIEND_VSET(Type, NAME)
#define ODDB_HV_FRIEND_RO(Type, NAME)                                                                        \
    friend void odDbSet##NAME(OdDbDatabase* db, Type value, bool recordUndo);
#define ODDB_HV_FRIEND_VGET ODDB_HV_FRIEND_RO
#define ODDB_HV_FRIEND(Type, NAME, dflt, access) ODDB_HV_FRIEND_##access(Type, NAME)
    ODDB_HEADER_VARIABLES(ODDB_HV_FRIEND)
#undef ODDB_HV_FRIEND

    struct HeaderValues {
#define ODDB_HV_MEMBER(Type, NAME, dflt, access) Type NAME = dflt;
        ODDB_HEADER_VARIABLES(ODDB_HV_MEMBER)
#undef ODDB_HV_MEMBER
    };

    // Stores a header variable by its row, with the reactors' notifications and, when asked, an
    // undo record: the body of every header setter. Equal values change nothing.
    template <class T>
    void setHeaderValue(int row, const char* name, T& slot, const T& value, bool recordUndo = true);
    template <class Table> OdDbObjectId makeTable();
    OdDbObjectId dictionaryEntry(const OdString& key, bool create);
    OdDbObjectId makeLayout(const OdString& name, const OdString& blockName, OdInt16 tabOrder);

    OdDbHostAppServices* m_services = nullptr;
    OdString m_fileName;
    bool m_readOnly = false;
    bool m_undoBlocked = false;
    OdUInt64 m_nextHandle = 1;
    OdDbHandleTable m_stubs;
    std::vector<OdDbStub*> m_stubOrder;
    std::vector<OdDbDatabaseReactor*> m_reactors;
    std::unique_ptr<OdDbUndoHistory> m_undo;
    HeaderValues m_header;
    OdDbObjectId m_paperLayoutId;
    OdUInt64 m_blockDrawingVersion = 0;
    OdUInt64 m_changeVersion = 0;
    OdDb::DwgVersion m_originalVersion = OdDb::kDHL_CURRENT;
    OdDb::DwgVersion m_lastSavedVersion = OdDb::kDHL_CURRENT;
    OdStreamBufPtr m_input;
    OdSecurityParams m_security;
    OdBinaryData m_thumbnail;
    // What a file carried that the objects do not keep (see OdDbFileExtras).
    OdRxObjectPtr m_fileExtras;
    // Per open transaction: the noted objects and their states before the first change.
    struct TransactionState {
        OdDbObjectId id;
        OdRxObjectPtr groups; // an OdDbMemoryDxfFiler
        bool erased = false;
    };
    std::vector<std::vector<TransactionState>> m_transactions;

    OdDbObjectId m_blockTableId, m_layerTableId, m_textStyleTableId, m_linetypeTableId, m_viewTableId,
        m_ucsTableId, m_viewportTableId, m_regAppTableId, m_dimStyleTableId,
        m_namedObjectsId; // The model space record once found by name, and the block table it was found in:
                          // found again
    // only when the table was replaced (a file read) or the record erased. Stubs live as long as
    // their database, so a kept id is always safe to ask.
    mutable OdDbObjectId m_modelSpaceId, m_modelSpaceTableId;
};

typedef OdSmartPtr<OdDbDatabase> OdDbDatabasePtr;

// Setters of the header variables that have no setter on the database. With recordUndo the
// change is recorded like any header change; without it the value is only stored. The database
// reactors hear of the change either way.
#define ODDB_HV_FREE_RW(Type, NAME)
#define ODDB_HV_FREE_VSET(Type, NAME)
#define ODDB_HV_FREE_RO(Type, NAME) void odDbSet##NAME(OdDbDatabase* db, Type value, bool recordUndo = false);
#define ODDB_HV_FREE_VGET ODDB_HV_FREE_RO
#define ODDB_HV_FREE(Type, NAME, dflt, access) ODDB_HV_FREE_##access(Type, NAME)
ODDB_HEADER_VARIABLES(ODDB_HV_FREE)
#undef ODDB_HV_FREE
