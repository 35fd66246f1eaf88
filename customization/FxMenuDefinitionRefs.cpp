/*
 * Stores references whose ids are views into character blocks. A block is never resized or moved
 * once made, so the views stay valid as the list grows.
 */
#include "FxMenuDefinitionRefs.h"

#include <algorithm>

namespace {

constexpr size_t kBlockSize = 32768;

} // namespace

std::u16string_view FxMenuDefinitionRefs::Keep(const QStringRef& text) {
    const size_t size = size_t(text.size());
    // An id is never split: with 10 units left, one of 12 opens a new block, and one longer than
    // kBlockSize gets a block of its own length.
    if (m_blocks.empty() || m_blockSize - m_blockUsed < size) {
        m_blockSize = std::max(kBlockSize, size);
        m_blocks.push_back(std::make_unique<char16_t[]>(m_blockSize));
        m_blockUsed = 0;
    }
    char16_t* to = m_blocks.back().get() + m_blockUsed;
    std::copy_n(reinterpret_cast<const char16_t*>(text.unicode()), size, to);
    m_blockUsed += size;
    return std::u16string_view(to, size);
}

void FxMenuDefinitionRefs::Add(CFxUIMenuItemImpl* item, const QStringRef& id, bool entriesBelow,
                               bool nameFromDefinition) {
    if (!id.isEmpty())
        m_refs.push_back({item, Keep(id), entriesBelow, nameFromDefinition});
}

void FxMenuDefinitionRefs::Truncate(size_t count) {
    if (count < m_refs.size())
        m_refs.resize(count);
}
