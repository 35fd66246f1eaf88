/*
 * Each call makes a fresh text stream on the log device, and its destructor flushes the line
 * before WriteLine returns.
 */
#include "CFxAuditInfoOnlyToFile.h"

#include <QIODevice>
#include <QTextStream>

void CFxAuditInfoOnlyToFile::WriteLine(const CFxString& text) {
    if (!m_device)
        return;
    QTextStream out(m_device);
    out << text.toQString() << '\n';
}
