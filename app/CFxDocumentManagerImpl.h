// Minimal document manager of the start-up shell: opens and creates documents
// and tracks the active one. The documents subsystem replaces it.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class CFxDocumentImpl;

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
    CFxDocumentImpl* OpenDocument(const QString& fileName, int mode, const FxOpenOptions& options,
                                  const QString& password);
    // Creates a new drawing from a template (empty for none) as the active document.
    CFxDocumentImpl* NewDocument(const QString& templateName, int mode, const QString& password,
                                 const QString& name);

    CFxDocumentImpl* GetActiveDocument() const { return m_active; }
    int GetDocumentCount() const { return static_cast<int>(m_documents.size()); }
    CFxDocumentImpl* GetDocument(int index) const;

    // Drops the manager's reference; the document lives on while others hold one.
    void CloseDocument(CFxDocumentImpl* document);
    void CloseAllDocuments();

private:
    CFxDocumentImpl* Add(CFxDocumentImpl* document);

    std::vector<CFxDocumentImpl*> m_documents;
    CFxDocumentImpl* m_active = nullptr;
};
