#pragma once
// What makes drawing objects from object data chains for the entmake operations: it tells what
// a chain is (a simple object, a table record or a link of a complex sequence), finds the
// drawing library's class for a DXF name, creates the object in the current space (or ownerless
// in the drawing for an object that is no entity) and fills it from the chain. One maker belongs
// to each API object; a pending sequence belongs to that object's document.

#include "CFxString.h"
#include "OdDbObject.h"
#include "OdRxClass.h"

#include <map>

class CFxAPIImpl;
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

    explicit CFxEntityMaker(CFxAPIImpl* api);
    virtual ~CFxEntityMaker() = default;
    CFxEntityMaker(const CFxEntityMaker&) = delete;
    CFxEntityMaker& operator=(const CFxEntityMaker&) = delete;

    // The chain of the entmake call in progress (not owned), and the object it made.
    void SetCurrentChain(const kvt_resbufW* chain) { m_currentChain = chain; }
    const OdDbObjectId& GetResultId() const { return m_resultId; }
    void SetResultId(const OdDbObjectId& id) { m_resultId = id; }

    // The kind of the chain (0 first): 5100, -5001 for a null chain, or the group-0 lookup's
    // failure.
    int ClassifyChain(const kvt_resbufW* chain, int* kind);
    // Makes what the current chain describes. Sequences (polylines, references with
    // attributes, block definitions) are not made here yet: they answer -5001.
    int MakeEntityFromChain(const int* kind);
    // One object from the current chain in the current space; the result id is the new one.
    int MakeSimpleEntity();
    // One dimension of the type the chain's group 70 gives, in the current space; erased again
    // when the chain does not fit it.
    int MakeDimension(const kvt_resbufW* chain, OdDbObjectId& id);
    // Creates the object the chain names, adds it to the owner block (an entity) or ownerless
    // to the drawing, and fills it: -5001 and nothing left in the drawing when filling fails.
    int AddObject(const kvt_resbufW* chain, const OdDbObjectId& ownerBlockId, OdDbObjectPtr& object,
                  OdDbObjectId& id);
    // The class of an upper-case DXF name, looked up once per name for the maker's life.
    int DxfNameToClass(const CFxString& dxfName, OdRxClassPtr& cls);

private:
    struct NoCaseLess {
        bool operator()(const char16_t* a, const char16_t* b) const;
    };
    OdDbObjectId CurrentSpaceId() const;

    std::map<const char16_t*, int, NoCaseLess> m_chainKinds;
    CFxAPIImpl* m_api;
    const kvt_resbufW* m_currentChain = nullptr;
    OdDbObjectId m_resultId;
    int m_sequenceState = 0;
    std::map<CFxString, OdRxClassPtr> m_classCache;
};

// The group-0 name of a chain in upper case: 5100, the lookup's status without a group 0, -5001
// for a null name.
int ChainTypeName(const kvt_resbufW* chain, CFxString& name);

// Applies a chain to an object inside a transaction of its drawing; the object keeps its owner.
// 5100, or -5001 with the object as it was (error number 33 for an unregistered application in
// the extended data).
int ModifyObjectFromChain(const kvt_resbufW* chain, OdDbObjectPtr object, bool mergeXdata, CFxAPIImpl* api);
