#pragma once
// The script engine of a document. A script is a text file of command input, one entry per line;
// the engine reads it into a chain of string items and hands the chain to the document's command
// context, whose parser then feeds the lines to commands and prompts as if they were typed.

#include "CFxScriptEngine.h"
#include "CFxString.h"
#include "OdCodePageId.h"
#include "OdResBuf.h"

#include <QString>

#include <vector>

class CFxDocument;
class QIODevice;

class CFxScriptEngineImpl : public CFxScriptEngine {
public:
    // The longest line of a script, without its line end; a script with a longer line is refused
    // (cut in pieces, it would run as entries nobody wrote).
    static constexpr int kMaxLineBytes = 8191;
    // The largest script read; a larger one is refused.
    static constexpr qint64 kMaxScriptBytes = 32 * 1024 * 1024;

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

    // Why the last RunScript could not read its file; empty after a read that succeeded.
    const QString& GetLastError() const { return m_lastError; }
    // What a refused script says: "Cannot read script file "<file>": <why>."
    static QString ReadFailureText(const QString& file, const QString& why);

    // While one lives, the first script any engine reads is noted in it, so that whoever starts a
    // script through a silent macro learns whether the reader refused it: the scripts it runs may
    // read others after it.
    class FirstRead {
    public:
        FirstRead();
        ~FirstRead();
        FirstRead(const FirstRead&) = delete;
        FirstRead& operator=(const FirstRead&) = delete;
        // Why the first read refused its script (ReadFailureText); empty when it read it or none
        // was read.
        const QString& Refusal() const { return m_refusal; }

    private:
        friend class CFxScriptEngineImpl;
        FirstRead* m_outer;
        bool m_taken = false;
        QString m_refusal;
    };
    // The line of each item of the last script read, the closing one left out.
    const std::vector<int>& ItemLines() const { return m_itemLines; }

    // Reads a script into a chain: one type-1000 item per line with a line feed appended,
    // ";" comment lines left out, trailing line feeds, returns and blanks removed, and a closing
    // type-5000 item when there is any line. A file that is all UTF-8 is read as such; any other
    // is read as 8-bit text of the code page (the drawing's). False when the file is not a
    // regular file, is larger than kMaxScriptBytes, cannot be opened, a read fails, a line is
    // longer than kMaxLineBytes or a line is text of neither; why then says which (with the
    // line's number).
    static bool ReadScriptFile(const QString& file, OdResBufPtr& chain, QString* why = nullptr,
                               OdCodePageId codePage = CP_ANSI_1252, std::vector<int>* lines = nullptr);
    // lines, when given, receives the line number of each item but the closing one.
    static bool ReadScript(QIODevice& device, OdResBufPtr& chain, OdCodePageId codePage = CP_ANSI_1252,
                           QString* why = nullptr, std::vector<int>* lines = nullptr);

private:
    static bool ReadScriptFileChecked(const QString& file, OdResBufPtr& chain, QString& why,
                                      OdCodePageId codePage, std::vector<int>* lines);
    OdCodePageId DrawingCodePage() const;

    CFxDocument* m_document;
    CFxString m_lastFile;
    QString m_lastError;
    std::vector<int> m_itemLines;
    bool m_active = false;
};
