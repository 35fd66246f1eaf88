/*
 * Keeps the open documents in the order they were added, each with the names it was opened or
 * created with. Add is the one way into the list and CloseDocument the one way out, and both keep
 * the active pointer on a listed document or null. Destroying the manager closes whatever is still
 * open.
 */
#include "CFxDocumentManagerImpl.h"

#include "CFxDocumentImpl.h"

#include <QFileInfo>
#include <algorithm>
#include <set>

CFxDocumentManagerImpl::CFxDocumentManagerImpl() = default;

CFxDocumentManagerImpl::~CFxDocumentManagerImpl() {
    CloseAllDocuments();
}

CFxDocument* CFxDocumentManagerImpl::OpenDocument(const QString& fileName, int, const FxOpenOptions&,
                                                  const QString&) {
    const QFileInfo info(fileName);
    // isFile refuses folders as well as missing paths. The name is stored absolute, so a later
    // change of the working directory does not alter it.
    if (fileName.isEmpty() || !info.isFile())
        return nullptr;
    return Add(info.absoluteFilePath(), QString());
}

CFxDocument* CFxDocumentManagerImpl::NewDocument(const QString& templateName, int, const QString&,
                                                 const QString&) {
    return Add(QString(), templateName);
}

CFxDocument* CFxDocumentManagerImpl::GetDocument(int index) const {
    if (index < 0 || index >= GetDocumentCount())
        return nullptr;
    return m_documents[static_cast<size_t>(index)].document.get();
}

// The result points into the vector, so it is valid only until a document is added or closed.
const CFxDocumentManagerImpl::Entry* CFxDocumentManagerImpl::Find(const CFxDocument* document) const {
    const auto it = std::find_if(m_documents.begin(), m_documents.end(),
                                 [document](const Entry& e) { return e.document.get() == document; });
    return it == m_documents.end() ? nullptr : &*it;
}

QString CFxDocumentManagerImpl::GetFileName(const CFxDocument* document) const {
    const Entry* entry = Find(document);
    return entry ? entry->fileName : QString();
}

QString CFxDocumentManagerImpl::GetTemplateName(const CFxDocument* document) const {
    const Entry* entry = Find(document);
    return entry ? entry->templateName : QString();
}

void CFxDocumentManagerImpl::CloseDocument(CFxDocument* document) {
    const auto it = std::find_if(m_documents.begin(), m_documents.end(),
                                 [document](const Entry& e) { return e.document.get() == document; });
    if (it == m_documents.end())
        return;
    // The manager's reference goes last, after the document is closed and unlisted.
    CFxDocumentPtr held = it->document;
    m_documents.erase(it);
    // Closing the active document activates the last one listed: with A, B and C open, closing C
    // activates B. Closing an inactive one leaves the active document alone.
    if (m_active == document)
        m_active = m_documents.empty() ? nullptr : m_documents.back().document.get();
    // By now the manager neither lists the document nor has it active, so code run from here does
    // not find it there.
    held->Uninitialize();
}

void CFxDocumentManagerImpl::CloseAllDocuments() {
    // Each call erases the entry it is given, which is what ends the loop.
    while (!m_documents.empty())
        CloseDocument(m_documents.back().document.get());
}

// The smallest number no open document uses.
std::uint16_t CFxDocumentManagerImpl::FreeNumber() const {
    std::set<std::uint16_t> used;
    for (const Entry& e : m_documents)
        used.insert(e.document->GetFxNumber());
    // With 0, 1 and 3 in use this stops at 2. Closed documents that others still hold do not
    // count, so their numbers can be given out again.
    std::uint16_t number = 0;
    while (used.count(number))
        ++number;
    return number;
}

CFxDocument* CFxDocumentManagerImpl::Add(const QString& fileName, const QString& templateName) {
    CFxDocumentPtr document = CFxDocumentImpl::Create();
    // The number is set before Initialize, and the document is listed and made active only after
    // it.
    document->SetFxNumber(FreeNumber());
    document->Initialize();
    m_documents.push_back({document, fileName, templateName});
    m_active = document.get();
    return m_active;
}
