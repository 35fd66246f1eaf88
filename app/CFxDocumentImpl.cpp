/*
 * Starts each document with one reference, its creator's, and deletes it on the release that
 * reaches zero.
 */
#include "CFxDocumentImpl.h"

CFxDocumentImpl::CFxDocumentImpl(const QString& fileName, const QString& templateName)
    : m_fileName(fileName), m_templateName(templateName) {}

CFxDocumentImpl::~CFxDocumentImpl() {
    // The watched flag must outlive the document.
    if (m_deletedFlag)
        *m_deletedFlag = true;
}

void CFxDocumentImpl::addRef() {
    ++m_refs;
}

void CFxDocumentImpl::release() {
    if (--m_refs == 0)
        delete this;
}
