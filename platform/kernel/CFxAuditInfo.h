// The program's audit reports. An audit or a recovery reports each finding as one line; where
// the line goes is the report's choice, made by WriteLine.
#pragma once

#include "CFxString.h"
#include "OdDbAuditInfo.h"

#include <memory>

class FxSaveFile;

// Writes every finding to the command window.
class CFxAuditInfo : public OdDbAuditInfo {
public:
    CFxAuditInfo();
    ~CFxAuditInfo() override;

    using OdDbAuditInfo::printError;
    void printError(const OdString& name, const OdString& value, const OdString& validation,
                    const OdString& defaultValue) override;
    void printInfo(const OdString& info) override;

    // The output of one line.
    virtual void WriteLine(const CFxString& text);
};

// Writes every finding to the command window and appends it to a log file.
class CFxAuditInfoToFile : public CFxAuditInfo {
public:
    // The log file is written beside its name and replaces it whole when the audit ends (the
    // object goes); an empty name, or a name that is no regular file or cannot be written, leaves
    // only the command window.
    explicit CFxAuditInfoToFile(const CFxString& logFileName = CFxString());
    ~CFxAuditInfoToFile() override;

    void WriteLine(const CFxString& text) override;

protected:
    // Appends the line and an end of line to the log file, when there is one.
    void WriteToLog(const CFxString& text);

private:
    std::unique_ptr<FxSaveFile> m_log;
};
