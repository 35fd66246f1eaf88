#pragma once

#include "CFxSettings.h"
#include "CFxSettingsKeyIndex.h"

#include <QSet>
#include <QSettings>
#include <QStringList>

#include <memory>
#include <vector>

class QObject;

// The settings store over one file of the "xml" settings format.
//
// The owner names the file with (kind, profile name, copy flag); the path rule installed by
// the profile manager turns them into a path when the store is first opened, and a complete
// path given as the profile name is used as it stands. The file is read by the first Open into
// memory and written, atomically, by the last Close when something changed (and soon after a
// change while the event loop runs). Only what this store changed is written: a value set the
// same as this store last read or set it is no change. A file changed on disk meanwhile is read
// again before a write (under a lock beside the file, which another process's write of it takes
// too), and this store's changes are applied over it, so that two stores or two processes of one
// file keep each other's changes.
//
// An empty, cut or malformed file, a value in it that does not convert, one whose text a byte that
// is not UTF-8 spoilt, or one that the value rule refuses (a variable's value that SETVAR would
// refuse), is damage: the file is named on the command line, kept as "<file>.bad", and what it no
// longer gives comes from its last good copy "<file>.good" (for a profile's main file, else from
// its restore point), where the rule accepts it. A file that cannot be read is named with the
// reason and served the same way. The good copy is written with every write and whenever the file
// reads whole, and never from a store that could not read it whole.
//
// Names compare without regard to letter case: a key or group that already exists keeps the
// spelling it was first stored with.
class CFxSettingsImpl : public CFxSettings {
public:
    // The file as a write leaves it, to tell whether another writer changed it since.
    struct Stamp {
        qint64 size = -1;
        qint64 time = 0;
        quint64 inode = 0;
        bool operator==(const Stamp& other) const {
            return size == other.size && time == other.time && inode == other.inode;
        }
    };

    // (kind, profile name, copy flag) -> file path; an empty result means "use the profile
    // name as the path".
    using PathRule = QString (*)(std::int32_t kind, const CFxString& profileName, bool copy);
    static void SetPathRule(PathRule rule);
    // Where the notices about damaged, unreadable and unwritten files go: the command line (held
    // until it exists) unless a test names another sink; null goes back to the command line.
    using NoticeSink = void (*)(const QString& text);
    static void SetNoticeSink(NoticeSink sink);
    // Why a value read from a file is refused (the key as "group/name"), empty when it is taken;
    // applied to every file read, its good copy included. Null takes every value.
    using ValueRule = QString (*)(const QString& key, const QVariant& value);
    static void SetValueRule(ValueRule rule);

    CFxSettingsImpl(std::int32_t kind, const CFxString& profileName, bool copy);
    ~CFxSettingsImpl() override;
    CFxSettingsImpl(const CFxSettingsImpl&) = delete;
    CFxSettingsImpl& operator=(const CFxSettingsImpl&) = delete;

    // A store that only reads its file (one of the installation's, which is not the user's to
    // change): it writes nothing beside it, no good or damaged copy, and drops what is set.
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

    std::int32_t GetKind() const { return m_kind; }
    const CFxString& GetProfileName() const { return m_profileName; }
    bool IsCopy() const { return m_copy; }
    bool IsOpen() const { return m_openCount > 0; }
    // The first problem met since the store was last opened: FormatError when the file was
    // damaged (it is then kept beside itself as "<file>.bad", and the settings it still gives
    // stay in the store), AccessError when it could not be read or written.
    QSettings::Status GetStatus() const { return m_status; }
    // The files kept beside a main settings file: its last good copy (written with the file and
    // when it reads whole) and the damaged file as it was found.
    static QString LastGoodCopyPath(const QString& path);
    static QString DamagedCopyPath(const QString& path);
    // The lock file that keeps two processes' writes of one settings file apart.
    static QString WriteLockPath(const QString& path);
    // Why the last write failed ("Cannot write <file>: ..."), empty when it succeeded.
    const QString& WriteFailure() const { return m_writeFailure; }
    // The owner of a group written as a whole from a list of its own (the recent files), merged by
    // change: at each write, under the lock and with the file just read again, Merge makes the
    // owner's changes to the group as the file holds it then (through the store's own getters and
    // setters), so that what another process wrote there meanwhile stays; Written says that the
    // write after the last Merge reached the file. A store writes while a merge has changes, also
    // when nothing else changed.
    class GroupMerge {
    public:
        virtual bool HasChanges() const = 0;
        virtual void Merge(CFxSettings& settings) = 0;
        virtual void Written() = 0;

    protected:
        ~GroupMerge() = default;
    };
    void AddGroupMerge(GroupMerge* merge);
    void RemoveGroupMerge(GroupMerge* merge);

    // Puts the value the last good copy holds for the key in place of the store's, as a change,
    // when the file was damaged (a salvage gave a value that names nothing the program knows);
    // false when the copy holds none other, or cannot be read whole.
    bool TakeFromLastGoodCopy(const CFxString& group, const CFxString& key);

    void Open() override;
    void Close() override;

    bool HasGroup(const CFxString& path) const override;
    bool Contains(const CFxString& group, const CFxString& key) const override;
    std::vector<CFxString> GetChildGroups(const CFxString& group) const override;
    std::vector<CFxString> GetChildKeys(const CFxString& group) const override;

    std::int32_t GetInt(const CFxString& group, const CFxString& key) const override;
    double GetDouble(const CFxString& group, const CFxString& key) const override;
    CFxString GetString(const CFxString& group, const CFxString& key) const override;
    QByteArray GetBytes(const CFxString& group, const CFxString& key) const override;
    std::vector<CFxString> GetStrings(const CFxString& group,
                                      const std::vector<CFxString>& keys) const override;

    void SetStrings(const CFxString& group, const std::vector<CFxString>& keys,
                    const std::vector<CFxString>& values) override;
    void SetBytes(const CFxString& group, const CFxString& key, const QByteArray& value) override;
    void SetString(const CFxString& group, const CFxString& key, const CFxString& value) override;
    void SetDouble(const CFxString& group, const CFxString& key, double value) override;
    void SetUInt64(const CFxString& group, const CFxString& key, std::uint64_t value) override;
    void SetInt(const CFxString& group, const CFxString& key, std::int32_t value) override;

    void RemoveKey(const CFxString& group, const CFxString& key) override;
    void RemoveGroup(const CFxString& group) override;

    bool GetBool(const CFxString& group, const CFxString& key) const override;
    std::int16_t GetShort(const CFxString& group, const CFxString& key) const override;
    std::int8_t GetChar(const CFxString& group, const CFxString& key) const override;
    std::uint32_t GetUInt(const CFxString& group, const CFxString& key) const override;
    std::uint64_t GetUInt64(const CFxString& group, const CFxString& key) const override;
    OdString GetOdString(const CFxString& group, const CFxString& key) const override;

    bool HasChildGroup(const CFxString& group, const CFxString& child) const override;
    bool IsEmpty() override;

    void SetBool(const CFxString& group, const CFxString& key, std::int32_t value) override;
    void SetLong(const CFxString& group, const CFxString& key, std::int32_t value) override;
    OdGePoint2d GetPoint(const CFxString& group, const CFxString& key) const override;
    void TakeAsChange(const CFxString& group, const CFxString& key) override;

private:
    QString FilePath() const;
    void Load();
    void LoadFile();
    void ClearValues();
    void ForgetUnwrittenChanges();
    void TakeDamagedFile(const QHash<QString, QVariant>& values, const QString& damage, bool keepCopy);
    void TakeUnreadableFile(const QString& reason);
    bool KeepsLastGoodCopy() const;
    void KeepLastGoodCopy(const QByteArray& text);
    QString RestorePointPath() const;
    int FillFromCopies(QString& source);
    void RestoreMissingFile();
    void Notice(const QString& text);
    CFxSettingsKeyIndex& Spellings() const;
    const QSet<QString>& Groups() const;
    void AddGroupsOf(const QString& key) const;
    bool KeepMalformedFile(const QString& path) const;
    bool Sync();
    void MergeChangesIntoFile();
    std::vector<GroupMerge*> PendingMerges() const;
    void MergeGroups(const std::vector<GroupMerge*>& merges);
    QString WriteValues(QByteArray& text);
    void Changed();
    QString Resolve(const QString& group, const QString& key) const;
    QStringList Children(const QString& group, bool groups) const;
    QVariant Value(const QString& group, const QString& key, bool seen = true) const;
    void SetValue(const QString& group, const QString& key, const QVariant& value);
    void Remove(const QString& resolved);
    bool CheckOpen(const char* operation) const;

    std::int32_t m_kind;
    CFxString m_profileName;
    bool m_copy;
    std::int32_t m_openCount = 0;
    QString m_path;
    // Keys as spelt to their values, and the first spelling of every key and group path (built
    // when a name is first not found as given, and kept up to date from then on).
    QHash<QString, QVariant> m_values;
    mutable CFxSettingsKeyIndex m_spellings;
    mutable bool m_spellingsBuilt = false;
    // Every group path that holds a key, case-folded (built when a group is first asked about,
    // kept up to date as keys are set, built again after a removal or a read).
    mutable QSet<QString> m_groups;
    mutable bool m_groupsBuilt = false;
    // What changed since the file was last read or written: set keys, and removed keys with
    // everything below them (in order).
    QHash<QString, QVariant> m_changed;
    QStringList m_removed;
    // Whether the settings of the last Close are kept for the next Open, as read from or written
    // to the file at m_keptPath.
    bool m_kept = false;
    QString m_keptPath;
    // The file as last read or written, to tell whether another writer changed it since.
    Stamp m_stamp;
    // What this session last read or set of each key (case-folded; invalid for a key seen
    // missing): a set of the same value is no change. Kept for the store's life, across reads.
    mutable QHash<QString, QVariant> m_seen;
    // Keys (case-folded) whose next set is a change whatever it sets: a value the person typed, one
    // taken from the good copy, a change whose write failed.
    QSet<QString> m_forced;
    // The last good copy is there but could not be read whole: it is not replaced this session.
    bool m_spareGoodCopy = false;
    bool m_readOnly = false;
    // The file's folder was there at a read in this store's life: a write does not make it again.
    bool m_folderSeen = false;
    // The file could not be read and no copy served: the defaults the session holds are not written
    // over it. A value set as the person's (TakeAsChange) is such a session's loss, and said.
    bool m_keepAsItIs = false;
    bool m_personChanged = false;
    QString m_writeFailure;
    // The notices said, each once.
    QSet<QString> m_said;
    // Owns the pending deferred write, so that it goes with the store.
    std::unique_ptr<QObject> m_syncContext;
    bool m_syncPending = false;
    // A write is under way: what it sets itself asks for no write of its own.
    bool m_syncing = false;
    std::vector<GroupMerge*> m_merges;
    QSettings::Status m_status = QSettings::NoError;
};
