#pragma once
// Saving a drawing database to its own file or to another file record.
//
// The target is checked and the file put in place by the writer of whole files (FxWholeFile.h):
// the drawing is written to a companion file (made beside the target under a name no file had)
// which then takes the target's place in one rename, so the target always holds either the
// previous drawing or the new one, whole, and a failed save leaves no companion; no file the save
// did not make is removed. Unless the caller asks for none, the previous file is kept under the
// backup name before that rename; a backup that cannot be made is said on the command line and
// does not stop the save. A name that is a symbolic
// link is saved through to the file it points at, and the new file keeps the permissions and group
// of the one it replaces. Saving a read-only drawing over its own file, saving over a file another
// process holds and saving over what is not a regular file are refused; editor reactors hear of
// the save's begin and of its completion or abandonment. Every failure names the file as asked.

#include "CFxFileData.h"
#include "CFxString.h"
#include "OdDbEnums.h"

#include <QString>

class CFxDatabaseImpl;
class CFxSaveEnvironment;

class CFxDatabaseSaver {
public:
    CFxDatabaseSaver(CFxDatabaseImpl& db, CFxSaveEnvironment& environment);

    // Saves to the target record, or to the database's own record when target is null. True when
    // the drawing now stands under the target name.
    bool Save(const CFxFileData* target, bool noBackup);
    // Writes the drawing as it is to the record's file, kind and version through the same checks
    // and companion as a save, but as a copy (a selection written out): no reactor hears of it,
    // no backup is kept, and the drawing's own record and hold stay as they are. A file another
    // session holds is refused with words, without a box.
    bool WriteCopy(const CFxFileData& target);
    // Why the last Save or WriteCopy failed, in words for the user; empty after a good save.
    const QString& Failure() const { return m_failure; }
    // What the last Save said beside a good save (no backup was made, and why); empty otherwise.
    const QString& Notice() const { return m_notice; }

    // The backup: the target's folder (canonical, or absolute for a file that does not exist yet),
    // its name without the last suffix, then ".bak", in native separators.
    static QString BackupName(const QString& fileName);
    // The file a name stands for: the final target of a symbolic link (which may not exist yet),
    // otherwise the name itself. Saving writes there so that a link stays a link.
    static QString ResolvedTarget(const QString& fileName);
    // Whether two names name the same file once cleaned, compared without case.
    static bool IsSameFileName(const QString& a, const QString& b);

private:
    bool Fail(const QString& reason);
    bool Refuse(const CFxFileData& working, bool ownWasHeld);
    bool CheckTarget();
    bool WriteAndPlace(CFxFileData& working, bool noBackup, bool asSave);
    bool WriteCompanion(const CFxFileData& working, const QString& companion);
    bool WriteWithSdk(const CFxFileData& working, const QString& companion);
    bool PutInPlace(const QString& target, const QString& companion, bool noBackup);
    void KeepBackup(const QString& target);
    void NoBackup(const QString& target, const QString& reason);

    CFxDatabaseImpl& m_db;
    CFxSaveEnvironment& m_env;
    QString m_failure;
    QString m_notice;
    QString m_asked; // the target's name as it was given, which every failure names
    OdDb::DwgVersion m_writtenVersion = OdDb::kDHL_Unknown;
};
