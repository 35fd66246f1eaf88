#include "CFxHistoryCommand.h"

CFxHistoryCommand* CFxHistoryCommand::Create(const CFxString& localName, const CFxString& globalName,
                                             std::int32_t flags) {
    return new CFxHistoryCommand(localName, globalName, flags);
}

CFxHistoryCommand::CFxHistoryCommand(const CFxString& localName, const CFxString& globalName,
                                     std::int32_t flags)
    : m_localName(localName), m_globalName(globalName), m_flags(flags) {}

CFxHistoryCommand::~CFxHistoryCommand() = default;

void CFxHistoryCommand::AddChild(CFxHistoryCommand* child) {
    if (child)
        m_children.emplace_back(child);
}

CFxHistoryCommand* CFxHistoryCommand::GetChild(std::size_t index) const {
    return index < m_children.size() ? m_children[index].get() : nullptr;
}

void CFxHistoryCommand::AddInput(OdResBufPtr value) {
    m_inputs.emplace_back(std::move(value));
}
