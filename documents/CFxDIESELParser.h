#pragma once
// Evaluates one DIESEL expression for a menu macro, the status bar's mode text, a menu label or a
// menu state. Each user makes one on the stack for a single evaluation. GETVAR reads the
// variables of the document's drawing, or of a default drawing made for this evaluation when there
// is no document. With tracing allowed and MENUECHO bit 8 set, the input and the output are
// written to the command window of the active document.

#include "CFxExpressionParser.h"

class CFxDIESELParser : public CFxExpressionParser {
public:
    CFxDIESELParser(CFxDocument* document, bool noTrace);

    // Evaluates the whole input; the output goes into token as a string item and is returned.
    // Never fails: errors stand as markers in the output.
    CFxString ParseToken(const CFxString& input, OdResBufPtr& token) override;
    // The output of the text, as ParseToken gives it.
    CFxString Evaluate(const CFxString& text);

private:
    bool m_noTrace;
};
