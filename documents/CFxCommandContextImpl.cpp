/*
 * Answers what is running in a document from one stack of tokens. The command parser pushes a
 * token before it runs a command or LISP expression and pops it afterwards, so nested runs stack
 * up and an empty stack means idle.
 */
#include "CFxCommandContextImpl.h"

#include "CFxCommand.h"

#include <algorithm>

CFxCommandContextImpl::CFxCommandContextImpl() : m_commandGroup(CFxCommand::GetBuiltInGroupName()) {}

CFxCommandContextImpl::~CFxCommandContextImpl() = default;

// Looks at the whole stack, so an outer token still counts while a nested one runs; an empty stack
// gives false.
template <class Test> bool CFxCommandContextImpl::AnyToken(Test test) const {
    return std::any_of(m_tokens.begin(), m_tokens.end(), test);
}

CFxString CFxCommandContextImpl::GetCurrentCommandName() const {
    return m_tokens.empty() ? CFxString() : m_tokens.back().GetCommandName();
}

bool CFxCommandContextImpl::IsSetVarActive() const {
    return AnyToken([](const CFxCommandToken& t) { return t.IsSetVarCommand(); });
}

// Commands that LISP programs define run on behalf of the LISP evaluation, not as commands.
bool CFxCommandContextImpl::IsCommandActive() const {
    return AnyToken([](const CFxCommandToken& t) { return t.GetCommand() && !t.IsLISPRegisteredCommand(); });
}

bool CFxCommandContextImpl::IsLISPActive() const {
    return AnyToken([](const CFxCommandToken& t) { return t.IsLISP(); });
}

// A transparent command always runs inside another one.
bool CFxCommandContextImpl::IsTransparentCommandActive() const {
    return m_tokens.size() > 1 && AnyToken([](const CFxCommandToken& t) { return t.IsQuoted(); });
}

const CFxCommandToken* CFxCommandContextImpl::GetCurrentCommandToken() const {
    // The pointer goes into the vector, so a later push or pop can leave it dangling.
    return m_tokens.empty() ? nullptr : &m_tokens.back();
}

const CFxCommandToken* CFxCommandContextImpl::GetCommandToken(unsigned index) const {
    return index < m_tokens.size() ? &m_tokens[index] : nullptr;
}

void CFxCommandContextImpl::PopCommandToken() {
    if (!m_tokens.empty())
        m_tokens.pop_back();
}

CFxString CFxCommandContextImpl::GetCommandNames() const {
    CFxString names;
    for (const CFxCommandToken& token : m_tokens) {
        if (token.IsQuoted())
            names += CFxString("'");
        // A token without a command adds no name, but its "'" stays if it is quoted.
        if (token.GetCommand())
            names += CFxString(token.GetCommand()->localName());
    }
    return names;
}
