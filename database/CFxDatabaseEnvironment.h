#pragma once
// What a drawing database needs to know of the document that shows it and of the current profile
// to compute its variables CMDACTIVE, CMDNAMES, PREVCMD, OPENFORMATVERSION, DIASTAT and DWGPREFIX.
// The documents subsystem installs its own environment; until then (and in tests that install
// none) every database answers as one that no document shows, with no drawings folders.

#include "OdString.h"

#include <QString>
#include <vector>

class OdDbDatabase;

class CFxDatabaseEnvironment {
public:
    virtual ~CFxDatabaseEnvironment() = default;

    // Whether a document shows the database.
    virtual bool HasDocument(const OdDbDatabase* db) const;
    // While the document's command context is not idle: 1 a command runs, 2 a transparent command
    // runs, 4 a script runs, 32 LISP runs (summed); 0 when idle or without a document.
    virtual short CommandActivity(const OdDbDatabase* db) const;
    // The names of the commands running in the document, as its command context joins them.
    virtual OdString CommandNames(const OdDbDatabase* db) const;
    // The document's most recent typed command line.
    virtual OdString LastCommandLine(const OdDbDatabase* db) const;
    // The format version of the file the drawing came from: the ZVK version of a ZVK file, the
    // DWG version of every other.
    virtual short OpenFormatVersion(const OdDbDatabase* db) const;
    // Stops the repetition of a command in the document (DIASTAT 0).
    virtual void ClearCommandRepeat(const OdDbDatabase* db);
    // The drawings folders of the current profile, in order.
    virtual std::vector<QString> DrawingsPaths() const;

    // The installed environment; never null.
    static CFxDatabaseEnvironment* Get();
    // Installs an environment the caller keeps alive; null restores the one without documents.
    static void Install(CFxDatabaseEnvironment* environment);
};
