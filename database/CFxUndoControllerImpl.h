#pragma once
// The program's undo storage, one per undo history of a drawing. It keeps the newest blocks in
// memory up to a byte budget (about 96 MiB); when a new block does not fit, every block held in
// memory moves to the store's swap file in one appending pass, and undo reads them back, newest
// first, once the blocks in memory are used up. No step is dropped for lack of memory.
//
// A block is the type code followed by the payload. Memory is accounted as 132 bytes for the
// store plus, for each block in memory, its length plus 28.
//
// When the swap file cannot be created or written the blocks stay in memory, one warning goes
// through the SDK's system services, and the store stops swapping until it is cleared.

#include "CFxUndoController.h"
#include "UndoSwapFile.h"

#include <deque>
#include <vector>

class CFxUndoControllerImpl : public CFxUndoController {
    ODRX_DECLARE_MEMBERS(CFxUndoControllerImpl);

public:
    static constexpr OdUInt32 kDefaultBudget = 0x5FFFFFF;
    static constexpr OdUInt32 kEmptyUsed = 132;
    static constexpr OdUInt32 kBlockOverhead = 28;

    explicit CFxUndoControllerImpl(OdUInt32 budget = kDefaultBudget);
    ~CFxUndoControllerImpl() override;

    // A new store held by the returned pointer; needs no class registration.
    static OdSmartPtr<CFxUndoControllerImpl> create(OdUInt32 budget = kDefaultBudget);

    // Stores size bytes of source, from its position, as one block. A block too large for the
    // budget goes straight to the swap file. An error of the source leaves the store unchanged.
    void pushData(OdStreamBuf* source, OdUInt32 size, OdUInt8 type) override;
    bool hasData() const override;
    // Raises eEndOfFile (46) when nothing is stored; a block in the swap file that cannot be read
    // whole raises its OdError and stays stored.
    OdUInt8 popData(OdStreamBuf* target) override;
    // The type codes of all stored blocks, memory and file, newest first.
    OdRxIteratorPtr newRecordIterator() override;
    void clearData() override;

    OdUInt64 GetUsed() const { return m_used; }
    OdUInt32 GetBudget() const { return m_budget; }
    size_t GetBlocksInMemory() const { return m_blocks.size(); }
    OdUInt32 GetBlocksInFile() const { return m_swap.Count(); }
    // The swap file's path; empty while there is none.
    QString GetSwapFileName() const { return m_swap.FileName(); }
    // One type code per stored block, oldest first.
    const std::vector<OdUInt8>& GetTypes() const { return m_types; }

private:
    typedef UndoSwapFile::Block Block;

    // Makes room for a block of n bytes: moves the blocks in memory to the swap file when the
    // block does not fit beside them.
    void ReserveBlock(OdUInt64 n);
    // Moves the blocks in memory, followed by the extra block when given, to the swap file. False
    // when the file refused them; they then stay where they were.
    bool SwapOut(const Block* extra);
    // Brings back the newest blocks of the swap file when memory holds none.
    void ReadBack();
    void AddToMemory(Block&& block);
    void WarnSwapFailed();

    std::deque<Block> m_blocks;
    OdUInt64 m_used = kEmptyUsed;
    OdUInt32 m_budget;
    UndoSwapFile m_swap;
    std::vector<OdUInt8> m_types;
    bool m_swapFailed = false;
    bool m_warned = false;
};
