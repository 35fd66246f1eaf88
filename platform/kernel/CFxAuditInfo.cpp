/*
 * Turns audit findings into single lines of text. The print overrides let the base class handle
 * the finding first, then hand the line to the virtual `WriteLine`, which the file variant extends
 * with a log.
 */
#include "CFxAuditInfo.h"

#include "CFxSystemServices.h"
#include "FxSaveFile.h"

#include <QFile>
#include <QTextStream>

CFxAuditInfo::CFxAuditInfo() = default;

CFxAuditInfo::~CFxAuditInfo() = default;

void CFxAuditInfo::printError(const OdString& name, const OdString& value, const OdString& validation,
                              const OdString& defaultValue) {
    OdDbAuditInfo::printError(name, value, validation, defaultValue);
    WriteLine(CFxString(name + OdString("  ") + value + OdString("  ") + validation + OdString("  ") +
                        defaultValue));
}

void CFxAuditInfo::printInfo(const OdString& info) {
    OdDbAuditInfo::printInfo(info);
    WriteLine(CFxString(info));
}

void CFxAuditInfo::WriteLine(const CFxString& text) {
    // Without system services the line is dropped.
    if (CFxSystemServices* services = GetFxSystemServices())
        services->PrintLine(text, nullptr);
}

CFxAuditInfoToFile::CFxAuditInfoToFile(const CFxString& logFileName) {
    if (logFileName.isEmpty())
        return;
    // The log lies beside the drawing, maybe in a shared folder: it is never written through a link.
    m_log = std::make_unique<FxSaveFile>(logFileName.toQString(), FxSaveTarget::kNoLinks);
    // A failed open discards the object, so later writes and the final commit are skipped.
    if (!m_log->open(QIODevice::WriteOnly | QIODevice::Text))
        m_log.reset();
}

CFxAuditInfoToFile::~CFxAuditInfoToFile() {
    if (m_log)
        m_log->commit();
}

void CFxAuditInfoToFile::WriteLine(const CFxString& text) {
    // The qualified call reaches the command window without dispatching back into this override.
    CFxAuditInfo::WriteLine(text);
    WriteToLog(text);
}

void CFxAuditInfoToFile::WriteToLog(const CFxString& text) {
    if (!m_log)
        return;
    // The stream lives for one line; its destructor flushes the text into the log file.
    QTextStream out(m_log.get());
    out << text.toQString() << '\n';
}
