#pragma once
// The database environment answered from the program's documents: the document that shows a
// drawing gives its command activity, command names, last command line and working selection set.

#include "CFxDatabaseEnvironment.h"

class CFxDocumentDatabaseEnvironment : public CFxDatabaseEnvironment {
public:
    bool HasDocument(const OdDbDatabase* db) const override;
    short CommandActivity(const OdDbDatabase* db) const override;
    OdString CommandNames(const OdDbDatabase* db) const override;
    OdString LastCommandLine(const OdDbDatabase* db) const override;
    void ClearCommandRepeat(const OdDbDatabase* db) override;
    bool HasActiveDocument() const override;
    OdDbDatabase* ActiveDocumentDatabase() const override;
    OdString CurrentCommandName() const override;
    bool SetWorkingSelection(const OdDbDatabase* db, const std::vector<OdDbObjectId>& ids) override;
    bool ClearWorkingSelection(const OdDbDatabase* db) override;

    // The one the program installs while the document class is registered.
    static CFxDatabaseEnvironment* Program();
};
