// Minimal drawing document of the start-up shell: a file name and a reference
// count, enough for the application object to keep the active document alive
// while an event is handled. The documents subsystem replaces it.
#pragma once

#include <QString>

class CFxDocumentImpl {
public:
    CFxDocumentImpl(const QString& fileName, const QString& templateName);
    CFxDocumentImpl(const CFxDocumentImpl&) = delete;
    CFxDocumentImpl& operator=(const CFxDocumentImpl&) = delete;

    void addRef();
    // Deletes the document when the last reference goes.
    void release();
    int numRefs() const { return m_refs; }

    QString GetFileName() const { return m_fileName; }
    QString GetTemplateName() const { return m_templateName; }

    // Set to true when the document is deleted; lets callers watch its lifetime.
    void SetDeletedFlag(bool* flag) { m_deletedFlag = flag; }

private:
    ~CFxDocumentImpl();

    QString m_fileName;
    QString m_templateName;
    int m_refs = 1;
    bool* m_deletedFlag = nullptr;
};
