#pragma once
// The script engine of a document. A script is a text file of command input, one entry per line;
// the engine reads it into a chain of string items and hands the chain to the document's command
// context, whose parser then feeds the lines to commands and prompts as if they were typed.

#include "CFxScriptEngine.h"
#include "CFxString.h"
#include "OdResBuf.h"

class CFxDocument;
class QIODevice;
class QString;

class CFxScriptEngineImpl : public CFxScriptEngine {
public:
    // The longest piece of a line read at once; a longer line gives several items.
    static constexpr int kMaxLineBytes = 8191;

    explicit CFxScriptEngineImpl(CFxDocument* document) : m_document(document) {}

    bool RunScript(const char16_t* file) override;
    void BeginScript() override {}
    void EndScript() override {}
    bool RepeatScript() override;
    bool IsScriptActive() const override { return m_active; }
    // Set by the command parser while it runs pending script input.
    void SetScriptActive(bool active) { m_active = active; }
    CFxDocument* GetDocument() const { return m_document; }
    const CFxString& GetLastScriptFile() const { return m_lastFile; }

    // Reads a script into a chain: one type-1000 item per line with a line feed appended,
    // ";" comment lines left out, trailing line feeds, returns and blanks removed, and a closing
    // type-5000 item when there is any line. False when the file cannot be opened or a read fails.
    static bool ReadScriptFile(const QString& file, OdResBufPtr& chain);
    static bool ReadScript(QIODevice& device, OdResBufPtr& chain);

private:
    CFxDocument* m_document;
    CFxString m_lastFile;
    bool m_active = false;
};
