#pragma once
// Audit report: the errors an audit or a recovery found and fixed. The base prints nothing; a
// program derives its own report to show or log the lines.

#include "OdString.h"

class OdDbObject;

class OdAuditInfo {
public:
    enum PrintDest { kSilent = 0, kCommandLine = 1, kResultsFile = 2, kBoth = 3 };

    virtual ~OdAuditInfo() = default;

    bool fixErrors() const { return m_fixErrors; }
    void setFixErrors(bool fix) { m_fixErrors = fix; }
    PrintDest getPrintDest() const { return m_printDest; }
    void setPrintDest(PrintDest dest) { m_printDest = dest; }
    int numErrors() const { return m_errors; }
    int numFixes() const { return m_fixes; }
    void errorsFound(int count) { m_errors += count; }
    void errorsFixed(int count) { m_fixes += count; }

    // One finding: what was checked, its value, the rule it broke and the value it now has.
    virtual void printError(const OdString& name, const OdString& value, const OdString& validation,
                            const OdString& defaultValue);
    virtual void printInfo(const OdString& info);
    virtual const OdString& getLastInfo() { return m_lastInfo; }
    virtual void setLastInfo(const OdString& info) { m_lastInfo = info; }

private:
    bool m_fixErrors = false;
    PrintDest m_printDest = kSilent;
    int m_errors = 0;
    int m_fixes = 0;
    OdString m_lastInfo;
};

class OdDbAuditInfo : public OdAuditInfo {
public:
    using OdAuditInfo::printError;
    // A finding about an object: its class and handle name it.
    virtual void printError(const OdDbObject* object, const OdString& value, const OdString& validation,
                            const OdString& defaultValue);
};
