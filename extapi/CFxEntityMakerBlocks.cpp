// The entity maker's block definitions: BLOCK starts one, every member chain until ENDBLK is
// kept, and ENDBLK makes the block (a new record or the one of that name) with all its members
// at once.
#include "CFxAPI.h"
#include "CFxAPIImpl.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxEntityMaker.h"
#include "CFxUserIO.h"
#include "CFxUserIOImpl.h"
#include "OdDbAttribute.h"
#include "OdDbBlockReference.h"
#include "OdDbSymbolTable.h"
#include "kvt_resbufW.h"

#include <dlfcn.h>

namespace {
constexpr int kRtNorm = 5100;
constexpr int kRtError = -5001;
constexpr int kRtKeyword = -5005;

// Frees a chain when the scope ends.
struct ChainGuard {
    // The chain is read only in the destructor, so the guard still frees the right head after
    // RemoveResbufByType has moved it.
    CFxAPIImpl* api;
    kvt_resbufW* chain = nullptr;
    ~ChainGuard() { api->FreeResbufChainW(chain); }
};
} // namespace

// Splits the BLOCK chain in two: the name goes to a new record that is not yet in the drawing, the
// remaining groups to m_blockHeader. For the groups 0, 2 "DOOR", 70, 10 the header keeps 70 and
// 10; MakeBlockDefinition puts the name back in front.
int CFxEntityMaker::StartBlock() {
    ChainGuard copy{m_api};
    if (m_api->CopyResbufW(m_currentChain, &copy.chain) != kRtNorm)
        return kRtError;
    CFxString name;
    const int status = ChainTypeName(copy.chain, name);
    if (status != kRtNorm)
        return status;
    // The head is passed by address because group 0 is normally the first record, and removing it
    // changes the head.
    m_api->RemoveResbufByType(&copy.chain, 0);
    m_pendingBlock = OdDbBlockTableRecord::createObject();
    kvt_resbufW* nameRecord = nullptr;
    const int found = CFxAPI::GetResBuf(copy.chain, 2, nameRecord);
    if (found != kRtNorm)
        return found;
    if (!nameRecord->value.string || !*nameRecord->value.string)
        return kRtError;
    m_pendingBlock->setName(OdString(nameRecord->value.string));
    m_api->RemoveResbufByType(&copy.chain, 2);
    // Frees the header of an earlier definition. The pointer is cleared at once, so a failure in
    // the copy below cannot leave it pointing at freed records.
    m_api->FreeResbufChainW(m_blockHeader);
    m_blockHeader = nullptr;
    // A header of nothing but the name copies as an empty chain.
    if (copy.chain && m_api->CopyResbufW(copy.chain, &m_blockHeader) != kRtNorm)
        return kRtError;
    m_collected.clear();
    // Remembers who opened the definition; IsForeignToOpenBlock compares later callers with it.
    m_blockOwner = FxApiCallingModule();
    return kRtNorm;
}

bool CFxEntityMaker::IsForeignToOpenBlock() const {
    return InsideBlock() && m_blockOwner != FxApiCallingModule();
}

// Makes the object directly in the current space, in an undo group of its own, and leaves the
// sequence state and the collected members alone. Any other kind fails with a null result id.
int CFxEntityMaker::MakeOutsideOpenBlock(int kind) {
    OdDbObjectId id;
    int status = kRtError;
    if (kind == kEntity) {
        m_api->StartUndoGroup();
        status = MakeSimpleEntity();
        id = m_resultId;
    } else if (kind == kDimension) {
        m_api->StartUndoGroup();
        status = MakeDimension(m_currentChain, id);
    }
    m_resultId = id;
    return status;
}

bool CFxEntityMaker::DropBlockOfUnloadedModule(std::string& owner) {
    if (!InsideBlock() || m_blockOwner.empty())
        return false;
    // Asks the loader without loading: null when the module is gone.
    if (void* handle = dlopen(m_blockOwner.c_str(), RTLD_LAZY | RTLD_NOLOAD)) {
        // RTLD_NOLOAD still adds a reference when the module is loaded. Without this close, each
        // check would keep the module from being unloaded.
        dlclose(handle);
        return false;
    }
    return DropExtensionBlock(owner);
}

bool CFxEntityMaker::DropExtensionBlock(std::string& owner) {
    if (!InsideBlock() || m_blockOwner.empty())
        return false;
    // Copied out before Abandon drops the pending state. The zero state afterwards is what makes
    // InsideBlock false.
    owner = m_blockOwner;
    Abandon();
    m_sequenceState = 0;
    return true;
}

// Makes no object yet; the order of the pushes becomes the order of the members in the block.
int CFxEntityMaker::CollectEntity() {
    CollectedEntity entry(m_api, CollectedEntity::kSimple, m_currentChain);
    if (!entry.IsValid())
        return kRtError;
    m_collected.push_back(std::move(entry));
    return kRtNorm;
}

// Finds or adds the record, fills its begin, makes the members, fills its end and only then erases
// the old content. Success is -5005 and not 5100. The early returns free only the copy of the
// ENDBLK chain and leave the rest of the pending state to the caller.
int CFxEntityMaker::MakeBlockDefinition() {
    m_api->StartUndoGroup();
    ChainGuard endCopy{m_api};
    if (m_api->CopyResbufW(m_currentChain, &endCopy.chain) != kRtNorm)
        return kRtError;
    CFxString endName;
    const int status = ChainTypeName(endCopy.chain, endName);
    if (status != kRtNorm)
        return status;
    m_api->RemoveResbufByType(&endCopy.chain, 0);
    OdDbDatabase* database = m_api->GetDatabaseIfAny();
    if (!m_pendingBlock || !database)
        return kRtError;

    // The record: the one of that name, whose old content goes at the end, or the new one.
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(database->getBlockTableId().openObject(OdDb::kForWrite));
    if (!table)
        return kRtError;
    OdDbObjectId blockId = table->getAt(m_pendingBlock->getName());
    std::vector<OdDbObjectId> oldContent;
    if (!blockId.isNull()) {
        OdDbBlockTableRecordPtr existing = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite));
        // A layout's block or an external reference is not redefined: its content would be lost.
        if (!existing || existing->isLayout() || existing->isFromExternalReference())
            return kRtError;
        // The ids are gathered before any new member exists, so the erasing at the end cannot hit
        // the new content.
        for (OdDbObjectIteratorPtr it = existing->newIterator(true, true); !it->done(); it->step())
            oldContent.push_back(it->objectId());
    } else {
        try {
            blockId = table->add(m_pendingBlock);
        } catch (const OdError&) {
            return kRtError;
        }
    }
    table.release();
    // For a new block this closes the record so that it can be opened again by id. For a
    // redefinition the pending record only carried the name and is dropped here.
    m_pendingBlock.release();

    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite));
    OdDbObjectPtr begin = block ? block->openBlockBegin(OdDb::kForWrite) : OdDbObjectPtr();
    if (!begin)
        return kRtError;
    // Read back from the record and not from the chain, so a redefined block keeps the spelling it
    // already has in the table.
    const CFxString name(block->getName());
    SetLastInputText(name);
    kvt_resbufW* nameRecord = m_api->NewRbW(2);
    if (!nameRecord)
        return kRtError;
    nameRecord->value.string = m_api->StrDupW(name.c_str());
    // The name record becomes the head of the header chain and is freed together with it.
    nameRecord->next = m_blockHeader;
    m_blockHeader = nameRecord;
    if (ModifyObjectFromChain(m_blockHeader, begin, false, m_api) != kRtNorm)
        return kRtError;
    // Both are closed before the members are made, because the helpers open the block for write
    // themselves through its id.
    begin.release();
    block.release();

    for (const CollectedEntity& entry : m_collected)
        MakeCollectedEntry(entry, blockId);

    block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite));
    OdDbObjectPtr end = block ? block->openBlockEnd(OdDb::kForWrite) : OdDbObjectPtr();
    if (!end || ModifyObjectFromChain(endCopy.chain, end, false, m_api) != kRtNorm)
        return kRtError;
    end.release();
    block.release();
    // Reached only when the begin and the end were filled; every earlier failure returns with the
    // old members still in place.
    for (const OdDbObjectId& id : oldContent)
        if (OdDbObjectPtr old = id.openObject(OdDb::kForWrite))
            old->erase(true);

    m_collected.clear();
    m_api->FreeResbufChainW(m_blockHeader);
    m_blockHeader = nullptr;
    m_resultId = blockId;
    return kRtKeyword;
}

void CFxEntityMaker::MakeCollectedEntry(const CollectedEntity& entry, const OdDbObjectId& blockId) {
    switch (entry.Kind()) {
    case CollectedEntity::kSimple: {
        // A dimension is made by its type, as outside a definition.
        CFxString name;
        // The status can be ignored: on failure the name is empty, so the chain goes to AddObject,
        // which fails on the same lookup and makes nothing.
        ChainTypeName(entry.Chain(), name);
        OdDbObjectId id;
        if (name == CFxString(u"DIMENSION")) {
            MakeDimensionIn(entry.Chain(), blockId, id);
        } else {
            OdDbObjectPtr object;
            AddObject(entry.Chain(), blockId, object, id);
        }
        break;
    }
    case CollectedEntity::kPolyline:
        MakePolylineEntry(entry, blockId);
        break;
    case CollectedEntity::kReference:
        MakeReferenceEntry(entry, blockId);
        break;
    default:
        break;
    }
}

void CFxEntityMaker::MakePolylineEntry(const CollectedEntity& entry, const OdDbObjectId& blockId) {
    // A polyline without vertices is skipped, with nothing added to the block.
    if (entry.SubChains().empty())
        return;
    OdDbEntityPtr polyline = CreatePolyline(entry.Chain());
    // The vertices are attached unfilled, in the order of their chains, because FillPolyline later
    // pairs them with the chains by position.
    for (const kvt_resbufW* chain : entry.SubChains()) {
        OdDbEntityPtr vertex = CreateVertex(chain);
        AppendVertexTo(polyline, vertex);
    }
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite));
    if (!block)
        return;
    // The polyline joins the block and is closed before FillPolyline, which reaches it through its
    // id.
    const OdDbObjectId id = block->appendOdDbEntity(polyline);
    block.release();
    polyline.release();
    FillPolyline(id, entry);
}

void CFxEntityMaker::MakeReferenceEntry(const CollectedEntity& entry, const OdDbObjectId& blockId) {
    OdDbBlockReferencePtr reference = OdDbBlockReference::cast(CreateReference(entry.Chain()));
    // The reference is filled before it joins the block, so giving up here needs no erasing. One
    // that points to no block after the filling is left out.
    if (!reference || ModifyObjectFromChain(entry.Chain(), reference, false, m_api) != kRtNorm ||
        reference->blockTableRecord().isNull())
        return;
    // The attributes wait on the reference and join the drawing with it.
    for (const kvt_resbufW* chain : entry.SubChains()) {
        OdDbAttributePtr attribute = OdDbAttribute::createObject();
        attribute->setDatabaseDefaults(m_api->GetDatabaseIfAny());
        reference->appendAttribute(attribute);
        ModifyObjectFromChain(chain, attribute, false, m_api);
    }
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite));
    if (block)
        block->appendOdDbEntity(reference);
}

// Prefers the API object's own input and falls back to that of the active document. With neither,
// the text is dropped and the block is made all the same.
void CFxEntityMaker::SetLastInputText(const CFxString& text) {
    CFxUserIO* io = m_api->GetUserIO();
    if (!io)
        if (CFxDocument* active = ACTIVE_DOCUMENT())
            io = active->GetFxUserIO();
    if (CFxUserIOImpl* input = io ? io->GetUserIOImpl() : nullptr)
        input->SetInputText(text);
}
