#pragma once
// The command context part of a document: the stack of command tokens running in the document
// (outermost first), the command group, the repeat flag, the command state and a script's input
// waiting to run. The document supplies the operations that need the document itself.

#include "CFxCommandContext.h"

#include <vector>

class CFxCommandContextImpl : public CFxCommandContext {
public:
    CFxCommandContextImpl();
    ~CFxCommandContextImpl() override;

    CFxString GetCurrentCommandName() const override;
    const CFxString& GetCommandGroup() const override { return m_commandGroup; }
    void SetCommandGroup(const CFxString& group) override { m_commandGroup = group; }
    bool IsIdle() const override { return m_tokens.empty(); }
    bool IsSetVarActive() const override;
    bool IsCommandActive() const override;
    bool IsLISPActive() const override;
    bool IsTransparentCommandActive() const override;
    unsigned GetCommandCount() const override { return static_cast<unsigned>(m_tokens.size()); }
    const CFxCommandToken* GetCurrentCommandToken() const override;
    const CFxCommandToken* GetCommandToken(unsigned index) const override;
    int GetCommandState() const override { return m_commandState; }
    void SetScriptInput(OdResBufPtr chain) override { m_scriptInput = chain; }
    void PushCommandToken(const CFxCommandToken& token) override { m_tokens.push_back(token); }
    void PopCommandToken() override;

    // The running commands joined as CMDNAMES shows them: "'" before a transparent one, the local
    // names without separator ("LINE'ZOOM").
    CFxString GetCommandNames() const;

    bool GetRepeatFlag() const override { return m_repeat; }
    void SetRepeatFlag(bool repeat) override { m_repeat = repeat; }
    void SetCommandState(int state) { m_commandState = state; }
    const OdResBufPtr& GetScriptInput() const { return m_scriptInput; }

private:
    template <class Test> bool AnyToken(Test test) const;

    std::vector<CFxCommandToken> m_tokens;
    CFxString m_commandGroup;
    bool m_repeat = false;
    int m_commandState = 0;
    OdResBufPtr m_scriptInput;
};
