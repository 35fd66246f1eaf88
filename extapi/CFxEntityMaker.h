#pragma once
// What makes drawing objects from object data chains for the entmake operations: it tells what
// a chain is (a simple object, a table record or a link of a complex sequence), finds the
// drawing library's class for a DXF name, creates the object in the current space (or ownerless
// in the drawing for an object that is no entity) and fills it from the chain. One maker belongs
// to each API object; a pending sequence belongs to that object's document.

#include "CFxString.h"
#include "CollectedEntity.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbEntity.h"
#include "OdDbObject.h"
#include "OdRxClass.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class CFxAPIImpl;
struct kvt_resbufA;
struct kvt_resbufW;

class CFxEntityMaker {
public:
    // What a chain is.
    enum ChainKind {
        kNone = 0,
        kEntity = 1,
        kTableRecord = 2,
        kDimension = 3,
        kVertex = 4,
        kAttribute = 5,
        kSequenceEnd = 6,
        kBlockEnd = 7,
        kPolyline = 8,
        kInsert = 9,
        kBlock = 10,
    };

    // Bits of the sequence state that say what is pending; its low byte is the kind of the last
    // accepted chain.
    enum PendingBits { kPolylinePending = 0x100, kInsertPending = 0x1000, kBlockPending = 0x10000 };

    explicit CFxEntityMaker(CFxAPIImpl* api);
    virtual ~CFxEntityMaker();
    CFxEntityMaker(const CFxEntityMaker&) = delete;
    CFxEntityMaker& operator=(const CFxEntityMaker&) = delete;

    // The chain of the entmake call in progress (not owned), and the object it made.
    void SetCurrentChain(const kvt_resbufW* chain) { m_currentChain = chain; }
    const OdDbObjectId& GetResultId() const { return m_resultId; }
    void SetResultId(const OdDbObjectId& id) { m_resultId = id; }

    // The kind of the chain (0 first): 5100, -5001 for a null chain, or the group-0 lookup's
    // failure.
    int ClassifyChain(const kvt_resbufW* chain, int* kind);
    // Makes, starts, continues or ends what the current chain describes, by the sequence state:
    // 5100, -5005 for a finished block definition, or a failure, which ends every pending
    // sequence and frees what it kept.
    int MakeEntityFromChain(const int* kind);
    int GetSequenceState() const { return m_sequenceState; }
    // An open block definition belongs to whoever opened it: the file of the extension module, or
    // empty for the program's own LISP. A chain from anyone else is not collected into it: it is
    // made on its own (an entity, a dimension), and another sequence cannot start meanwhile. The
    // calling module is looked up only while a block is open.
    bool IsForeignToOpenBlock() const;
    int MakeOutsideOpenBlock(int kind);
    // Drops a block definition that an extension left open (when its command ends): true, with
    // the module's file, when there was one.
    bool DropExtensionBlock(std::string& owner);
    // The same only when the module that opened it is no longer loaded (it was unloaded while its
    // definition was open).
    bool DropBlockOfUnloadedModule(std::string& owner);
    // One object from the current chain in the current space; the result id is the new one.
    int MakeSimpleEntity();
    // The short way for a chain of a common kind (LINE, POINT) whose every group has a known
    // setter, while no sequence is pending: true when it made the entity in the current space
    // (its name in out, the status in status); false, with nothing changed, for any other chain.
    bool MakeKnownEntity(const kvt_resbufW* chain, int64_t* out, int& status);
    bool MakeKnownEntity(const kvt_resbufA* chain, int64_t* out, int& status);
    // One dimension of the type the chain's group 70 gives, in the current space; erased again
    // when the chain does not fit it.
    int MakeDimension(const kvt_resbufW* chain, OdDbObjectId& id);
    // The same in the given block.
    int MakeDimensionIn(const kvt_resbufW* chain, const OdDbObjectId& ownerBlockId, OdDbObjectId& id);
    // Creates the object the chain names, adds it to the owner block (an entity) or ownerless
    // to the drawing, and fills it: -5001 and nothing left in the drawing when filling fails.
    int AddObject(const kvt_resbufW* chain, const OdDbObjectId& ownerBlockId, OdDbObjectPtr& object,
                  OdDbObjectId& id);
    // The class of an upper-case DXF name, looked up once per name for the maker's life.
    int DxfNameToClass(const CFxString& dxfName, OdRxClassPtr& cls);

    // The steps of the sequences; each reads the current chain. Inside a block definition they
    // only keep chains, which MakeBlockDefinition makes at its end.
    int StartPolyline();
    int AppendVertex();
    int FinishPolyline();
    int StartInsert();
    int AddAttribute();
    int FinishInsert();
    int StartBlock();
    int CollectEntity();
    int MakeBlockDefinition();

private:
    template <class Record> bool MakeKnownEntityT(const Record* chain, int64_t* out, int& status);
    int PolylineStep(int kind, int& newState);
    int InsertStep(int kind, int& newState);
    int BlockStep(int kind, int& newState);
    bool InsideBlock() const { return (m_sequenceState & kBlockPending) != 0; }
    // Frees everything a pending sequence kept, so that nothing of it joins a later one.
    void Abandon();
    void FreeAttributeChains();
    // The polyline or mesh class of a POLYLINE chain, and the vertex class of a VERTEX chain,
    // created with the drawing's defaults.
    OdDbEntityPtr CreatePolyline(const kvt_resbufW* chain) const;
    OdDbEntityPtr CreateVertex(const kvt_resbufW* chain) const;
    // Appends the vertex to the polyline when its class suits it; drawing-library errors are
    // not reported.
    static void AppendVertexTo(OdDbEntity* polyline, OdDbEntity* vertex);
    // Fills the polyline in the drawing and its vertices, by position, from the record's chains;
    // the polyline is erased when one of them does not fit.
    int FillPolyline(const OdDbObjectId& polylineId, const CollectedEntity& record);
    // A block reference for an INSERT chain (a multiple insert for more than one column or row
    // before the name); null when the chain names no block before its counts.
    OdDbEntityPtr CreateReference(const kvt_resbufW* chain) const;
    // Makes the members of a definition in the block, in order; one that fails is left out.
    void MakeCollectedEntry(const CollectedEntity& entry, const OdDbObjectId& blockId);
    void MakePolylineEntry(const CollectedEntity& entry, const OdDbObjectId& blockId);
    void MakeReferenceEntry(const CollectedEntity& entry, const OdDbObjectId& blockId);
    // The block's final name, where GetInputW finds it.
    void SetLastInputText(const CFxString& text);

    struct NoCaseLess {
        bool operator()(const char16_t* a, const char16_t* b) const;
    };
    OdDbObjectId CurrentSpaceId() const;
    static OdDbObjectId CurrentSpaceIdOf(OdDbDatabase* database);

    std::map<const char16_t*, int, NoCaseLess> m_chainKinds;
    CFxAPIImpl* m_api;
    const kvt_resbufW* m_currentChain = nullptr;
    OdDbObjectId m_resultId;
    int m_sequenceState = 0;
    OdDbBlockTableRecordPtr m_pendingBlock;
    std::string m_blockOwner;
    kvt_resbufW* m_blockHeader = nullptr;
    std::vector<CollectedEntity> m_collected;
    OdDbEntityPtr m_pendingPolyline;
    std::optional<CollectedEntity> m_polylineRecord;
    std::optional<CollectedEntity> m_blockPolylineRecord;
    OdDbObjectId m_pendingReference;
    std::vector<kvt_resbufW*> m_attributeChains;
    std::optional<CollectedEntity> m_blockReferenceRecord;
    std::map<CFxString, OdRxClassPtr> m_classCache;
};

// The group-0 name of a chain in upper case: 5100, the lookup's status without a group 0, -5001
// for a null name.
int ChainTypeName(const kvt_resbufW* chain, CFxString& name);

// Applies a chain to an object inside a transaction of its drawing; the object keeps its owner.
// 5100, or -5001 with the object as it was (error number 33 for an unregistered application in
// the extended data).
int ModifyObjectFromChain(const kvt_resbufW* chain, OdDbObjectPtr object, bool mergeXdata, CFxAPIImpl* api);
