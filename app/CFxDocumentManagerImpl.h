// Minimal document manager of the start-up shell: makes the program's documents for the drawings
// it is asked to open or create and tracks the active one. It reads no drawing yet; the file and
// template names stay with the manager until documents are opened for real.
#pragma once

#include "CFxDocument.h"

#include <QString>
#include <cstdint>
#include <vector>

// The open-options record passed when a drawing named on the command line opens.
struct FxOpenOptions {
    std::int32_t fields[5] = {32, 0, 0, -1, 0};
};

class CFxDocumentManagerImpl {
public:
    CFxDocumentManagerImpl();
    ~CFxDocumentManagerImpl();
    CFxDocumentManagerImpl(const CFxDocumentManagerImpl&) = delete;
    CFxDocumentManagerImpl& operator=(const CFxDocumentManagerImpl&) = delete;

    // Opens an existing drawing file as the active document; null when there is
    // no such file.
    CFxDocument* OpenDocument(const QString& fileName, int mode, const FxOpenOptions& options,
                              const QString& password);
    // Creates a new drawing from a template (empty for none) as the active document.
    CFxDocument* NewDocument(const QString& templateName, int mode, const QString& password,
                             const QString& name);

    CFxDocument* GetActiveDocument() const { return m_active; }
    int GetDocumentCount() const { return static_cast<int>(m_documents.size()); }
    CFxDocument* GetDocument(int index) const;
    // The names the document was opened or created with; empty for a document not listed.
    QString GetFileName(const CFxDocument* document) const;
    QString GetTemplateName(const CFxDocument* document) const;

    // Closes the document and drops the manager's reference; it lives on while others hold one.
    void CloseDocument(CFxDocument* document);
    void CloseAllDocuments();

private:
    struct Entry {
        CFxDocumentPtr document;
        QString fileName;
        QString templateName;
    };

    CFxDocument* Add(const QString& fileName, const QString& templateName);
    const Entry* Find(const CFxDocument* document) const;
    std::uint16_t FreeNumber() const;

    std::vector<Entry> m_documents;
    CFxDocument* m_active = nullptr;
};
