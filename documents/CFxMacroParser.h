#pragma once
// Runs the macros of menu items, toolbar buttons, shortcuts and status-bar actions: it acts on
// the macro control tokens (";", "\\", "*", the control pairs "^B" to "^Z", "$M=" expressions and
// "$P" menu swaps) and hands every other token to the command parser. A "^P" switches the
// command-name echo (MENUECHO bit 1) for the rest of the macro only: the bit is saved when the
// parser is made and given back when it ends.

#include "CFxCommandParser.h"

class CFxDatabase;

class CFxMacroParser : public CFxCommandParser {
public:
    CFxMacroParser(CFxDocument* document, OdResBufPtr chain);
    ~CFxMacroParser() override;

    // Replaces a text that starts with "$M" by the value of the DIESEL expression from its second
    // "$" on, before the text is split; true when it did.
    static bool PrepareMacroText(CFxDocument* document, CFxString& text);
    void PrepareStringToParse(const CFxString& text) override;
    // A text holding a menu swap ("$P" or "$p") is one token; other texts split as the command
    // parser splits them, with the macro symbols as tokens of their own.
    CFxString ParseToken(const CFxString& input, OdResBufPtr& token) override;
    void ProcessToken(const OdResBufPtr& token, OdResBufPtr& result) override;

    // The actions of the control tokens. The drawing toggles do nothing without a document or a
    // drawing.
    virtual void ProcessMenuSwap(const CFxString& text);
    virtual void ToggleSnapMode();
    virtual void OnCtrlC() {}
    virtual void ToggleUcsDetect();
    virtual void CycleIsoplane();
    virtual void ToggleGridMode();
    virtual void ToggleOrthoMode();
    virtual void ToggleMenuEcho();
    virtual void OnCtrlQ() {}
    virtual void ToggleTabMode();
    virtual void SwitchViewport();
    virtual void OnCtrlZ() {}
    // Any other token: the command parser's, with command names kept out of the echo while MENUECHO
    // bit 1 is set.
    virtual void ProcessCommandToken(const OdResBufPtr& token, OdResBufPtr& result);

private:
    CFxDatabase* Drawing() const;
    void SetRepeatFlag();

    bool m_savedMenuEcho;
};
