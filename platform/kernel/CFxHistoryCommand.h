#pragma once
// One record of the command-history tree: a command or LISP expression that ran, the records of
// what ran inside it and the inputs answered to its prompts. A record owns its children.

#include "CFxString.h"
#include "OdResBuf.h"

#include <cstdint>
#include <memory>
#include <vector>

// One input answered to a prompt of a running command.
class CFxHistoryArg {
public:
    explicit CFxHistoryArg(OdResBufPtr value) : m_value(std::move(value)) {}
    const OdResBufPtr& GetValue() const { return m_value; }

private:
    OdResBufPtr m_value;
};

class CFxUnitsFormatter;

class CFxHistoryCommand {
public:
    static CFxHistoryCommand* Create(const CFxString& localName, const CFxString& globalName,
                                     std::int32_t flags);
    CFxHistoryCommand(const CFxHistoryCommand&) = delete;
    CFxHistoryCommand& operator=(const CFxHistoryCommand&) = delete;
    ~CFxHistoryCommand();

    const CFxString& GetLocalName() const { return m_localName; }
    const CFxString& GetGlobalName() const { return m_globalName; }
    std::int32_t GetFlags() const { return m_flags; }

    // Takes ownership of the child.
    void AddChild(CFxHistoryCommand* child);
    std::size_t GetChildCount() const { return m_children.size(); }
    CFxHistoryCommand* GetChild(std::size_t index) const;

    void AddInput(OdResBufPtr value);
    const std::vector<CFxHistoryArg>& GetInputs() const { return m_inputs; }

    // Appends the record as one line of text: its local name (nothing for a text record), its
    // inputs and then the records that ran inside it, separated by blanks. Numbers and points
    // are written in the drawing's units by the formatter.
    void AppendText(CFxString& text, const CFxUnitsFormatter& formatter) const;

private:
    CFxHistoryCommand(const CFxString& localName, const CFxString& globalName, std::int32_t flags);

    CFxString m_localName;
    CFxString m_globalName;
    std::int32_t m_flags;
    std::vector<std::unique_ptr<CFxHistoryCommand>> m_children;
    std::vector<CFxHistoryArg> m_inputs;
};
