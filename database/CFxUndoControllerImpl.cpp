/*
 * Stores undo steps as one stack that spans memory and a swap file. Blocks in the file are older
 * than those in memory, because swapping out moves all of memory at once and reading back waits
 * until memory is empty. The list of type codes covers both places, so moving blocks leaves it
 * alone; only a push, a pop or a clear changes it. m_used follows the blocks in memory and must
 * change together with them.
 */
#include "CFxUndoControllerImpl.h"

#include "CFxUndoControllerIterator.h"
#include "OdFlatMemStream.h"
#include "OdRxClass.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"

#include <QCoreApplication>
#include <QDir>

ODRX_CONS_DEFINE_MEMBERS(CFxUndoControllerImpl, CFxUndoController,
                         OdRxObjectImpl<CFxUndoControllerImpl>::createObject())

CFxUndoControllerImpl::CFxUndoControllerImpl(OdUInt32 budget) : m_budget(budget) {}

CFxUndoControllerImpl::~CFxUndoControllerImpl() = default;

OdSmartPtr<CFxUndoControllerImpl> CFxUndoControllerImpl::create(OdUInt32 budget) {
    return OdRxObjectImpl<CFxUndoControllerImpl>::createObject(budget);
}

void CFxUndoControllerImpl::pushData(OdStreamBuf* source, OdUInt32 size, OdUInt8 type) {
    // The block is read whole before anything changes, so that a failing source leaves no trace.
    const OdUInt64 n = static_cast<OdUInt64>(size) + 1;
    // n has 64 bits, so the largest 32-bit size plus the type byte does not wrap to zero.
    Block block(static_cast<size_t>(n));
    block[0] = type;
    if (size) {
        OdFlatMemStreamPtr into = OdFlatMemStream::createNew(block.data() + 1, size);
        const OdUInt64 start = source->tell();
        source->copyDataTo(into, start, start + size);
    }
    // With a budget of 1000, a payload of 999 bytes makes n 1000 and goes to the file. If the file
    // refuses it, the code below keeps the block in memory, over the budget.
    if (n >= m_budget && SwapOut(&block)) {
        m_types.push_back(type);
        return;
    }
    ReserveBlock(n);
    AddToMemory(std::move(block));
    m_types.push_back(type);
}

void CFxUndoControllerImpl::ReserveBlock(OdUInt64 n) {
    // With a budget of 1000 and one block of 500 bytes, m_used is 132 + 500 + 28 = 660: a block of
    // 340 still fits, one of 341 first sends memory to the file.
    if (m_used + n <= m_budget || m_blocks.empty())
        return;
    SwapOut(nullptr);
}

bool CFxUndoControllerImpl::SwapOut(const Block* extra) {
    if (m_swapFailed)
        return false;
    std::vector<const Block*> blocks;
    for (const Block& block : m_blocks)
        blocks.push_back(&block);
    // The extra block is the newest, so it goes last to keep the file in push order.
    if (extra)
        blocks.push_back(extra);
    if (!m_swap.Append(blocks)) {
        // Memory is cleared only after a successful append, so a failure loses no step. The flag
        // spares later pushes another try.
        m_swapFailed = true;
        WarnSwapFailed();
        return false;
    }
    m_blocks.clear();
    m_used = kEmptyUsed;
    return true;
}

void CFxUndoControllerImpl::WarnSwapFailed() {
    if (m_warned)
        return;
    // Set before the services are looked up, and not reset by clearData, so a store tries to warn
    // once in its life.
    m_warned = true;
    OdRxSystemServices* services = odSystemServices();
    if (!services)
        return;
    const QString text = QCoreApplication::translate(
                             "CFxUndoController", "Undo steps cannot be written to a temporary file in %1; "
                                                  "they stay in memory.")
                             .arg(QDir::toNativeSeparators(UndoSwapFile::Folder()));
    services->warning(OdString(text.toStdU16String()));
}

void CFxUndoControllerImpl::AddToMemory(Block&& block) {
    m_used += block.size() + kBlockOverhead;
    m_blocks.push_back(std::move(block));
}

bool CFxUndoControllerImpl::hasData() const {
    return !m_blocks.empty() || m_swap.Count() > 0;
}

void CFxUndoControllerImpl::ReadBack() {
    // AddToMemory appends at the back, where popData takes from, so the blocks must arrive oldest
    // first.
    for (Block& block : m_swap.ReadBack(m_budget, kBlockOverhead))
        AddToMemory(std::move(block));
}

OdUInt8 CFxUndoControllerImpl::popData(OdStreamBuf* target) {
    if (m_blocks.empty())
        ReadBack();
    if (m_blocks.empty())
        throw OdError(eEndOfFile);
    const Block& block = m_blocks.back();
    // Written before the block is removed, so a target that raises an error leaves the step
    // stored. A block of one byte has no payload.
    if (block.size() > 1)
        target->putBytes(block.data() + 1, static_cast<OdUInt32>(block.size() - 1));
    // Copied out now, because pop_back destroys the block that the reference names.
    const OdUInt8 type = block[0];
    // Takes back exactly what AddToMemory added.
    m_used -= block.size() + kBlockOverhead;
    m_blocks.pop_back();
    if (!m_types.empty())
        m_types.pop_back();
    return type;
}

OdRxIteratorPtr CFxUndoControllerImpl::newRecordIterator() {
    return OdRxObjectImpl<CFxUndoControllerIterator>::createObject(this);
}

void CFxUndoControllerImpl::clearData() {
    m_swap.Clear();
    m_types.clear();
    m_blocks.clear();
    m_used = kEmptyUsed;
    // Lets the emptied store try the swap file again.
    m_swapFailed = false;
}
