#pragma once
// What a drawing database needs to know of the document that shows it, of the active document and
// of the current profile: to compute its variables CMDACTIVE, CMDNAMES, PREVCMD, OPENFORMATVERSION,
// DIASTAT and DWGPREFIX, to run its user timer, to check CLAYER, to replay its undo records and to
// find its views. The documents subsystem installs its own environment; until then (and in tests
// that install none) every database answers as one that no document shows, with no active
// document and the system clock; the profile's folders come from the system services when there
// are any.

#include "CFxDocumentView.h"
#include "CFxString.h"
#include "OdDbObjectId.h"
#include "OdString.h"
#include "OdTimeStamp.h"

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
    // The drawings folders of the current profile, in order; none without system services or a
    // current profile.
    virtual std::vector<QString> DrawingsPaths() const;
    // The current profile's folder for temporary files (its "temp_path"); empty when the profile
    // names none, and then callers use the system's temporary folder.
    virtual QString TempFilesPath() const;

    // The present time, UTC.
    virtual OdTimeStamp Now() const;
    // The present time on the local clock.
    virtual OdTimeStamp LocalNow() const;
    // Whether there is an active document, and its database (null without one).
    virtual bool HasActiveDocument() const;
    virtual OdDbDatabase* ActiveDocumentDatabase() const;
    // The global name of the command the active document runs now; empty when none runs.
    virtual OdString CurrentCommandName() const;
    // Command-window output through the system services: Print adds the text, PrintLine adds it
    // on a new line. Nothing is printed before the system services exist.
    virtual void Print(const CFxString& text);
    virtual void PrintLine(const CFxString& text);
    // The working selection set of the document that shows the database: replaced by the ids, or
    // emptied. False when no document shows the database.
    virtual bool SetWorkingSelection(const OdDbDatabase* db, const std::vector<OdDbObjectId>& ids);
    virtual bool ClearWorkingSelection(const OdDbDatabase* db);
    // The views of the display device of the document that shows the database, in index order.
    virtual std::vector<CFxDocumentView*> DocumentViews(const OdDbDatabase* db) const;
    // The full path of a support file through the system services' search (hint: the SDK's
    // find-file hint); a missing file is reported when asked. Without system services only a name
    // that is itself the path of a file is found.
    virtual CFxString FindFile(const CFxString& name, bool reportMissing, OdDbDatabase* db, int hint);

    // The installed environment; never null.
    static CFxDatabaseEnvironment* Get();
    // Installs an environment the caller keeps alive; null restores the one without documents.
    static void Install(CFxDatabaseEnvironment* environment);
};
