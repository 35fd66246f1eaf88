#include "CFxDocumentManagerImpl.h"

#include "CFxDocumentImpl.h"

#include <QFileInfo>
#include <algorithm>

CFxDocumentManagerImpl::CFxDocumentManagerImpl() = default;

CFxDocumentManagerImpl::~CFxDocumentManagerImpl() {
    CloseAllDocuments();
}

CFxDocumentImpl* CFxDocumentManagerImpl::OpenDocument(const QString& fileName, int, const FxOpenOptions&,
                                                      const QString&) {
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.isFile())
        return nullptr;
    return Add(new CFxDocumentImpl(info.absoluteFilePath(), QString()));
}

CFxDocumentImpl* CFxDocumentManagerImpl::NewDocument(const QString& templateName, int, const QString&,
                                                     const QString&) {
    return Add(new CFxDocumentImpl(QString(), templateName));
}

CFxDocumentImpl* CFxDocumentManagerImpl::GetDocument(int index) const {
    if (index < 0 || index >= GetDocumentCount())
        return nullptr;
    return m_documents[static_cast<size_t>(index)];
}

void CFxDocumentManagerImpl::CloseDocument(CFxDocumentImpl* document) {
    const auto it = std::find(m_documents.begin(), m_documents.end(), document);
    if (it == m_documents.end())
        return;
    m_documents.erase(it);
    if (m_active == document)
        m_active = m_documents.empty() ? nullptr : m_documents.back();
    document->release();
}

void CFxDocumentManagerImpl::CloseAllDocuments() {
    while (!m_documents.empty())
        CloseDocument(m_documents.back());
}

CFxDocumentImpl* CFxDocumentManagerImpl::Add(CFxDocumentImpl* document) {
    m_documents.push_back(document);
    m_active = document;
    return document;
}
