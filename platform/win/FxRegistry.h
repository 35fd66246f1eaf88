// The registry, kept in files: one hive for the machine (HKEY_LOCAL_MACHINE),
// one for the user (HKEY_CURRENT_USER) and one for HKEY_USERS. HKEY_CLASSES_ROOT
// is the machine's "Software\Classes" key. Key and value names compare without
// regard to case. Values keep their registry type and their data bytes as the
// Windows registry hands them out.
//
// An FxRegistry object is one session: it takes the registry's lock and reads
// the hives when constructed, and Save writes back the hives it changed, each
// file replaced atomically. Without Save nothing changes on disk. A read-only
// session takes no lock: the
// hive files are only ever replaced whole, so it reads each as some session
// left it, and its Save refuses.
#pragma once

#include "FxWinTypes.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class FxLockFile;

// The registry's value types.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_DWORD_BIG_ENDIAN = 5;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

class FxRegistry {
public:
    // The folder of the hive files (tests); empty goes back to the user's
    // configuration folder.
    static void SetStorageFolder(const QString& folder);
    static QString StorageFolder();
    // Tells the hive files' present versions apart cheaply, without reading them: each file's
    // identity, size and change time (a file missing counts too). A hive is only ever replaced
    // whole, so any write gives a new fingerprint.
    static QByteArray HivesFingerprint();

    enum class Access { kReadWrite, kReadOnly };

    explicit FxRegistry(Access access = Access::kReadWrite);
    ~FxRegistry();
    FxRegistry(const FxRegistry&) = delete;
    FxRegistry& operator=(const FxRegistry&) = delete;

    // False when the registry could not be locked or a hive could not be read.
    bool IsOpen() const { return m_open; }
    // Why this session is not open, in a sentence that names the file; empty when it is open.
    const QString& Failure() const { return m_failure; }
    // The same for the last session of this process that could not be opened, for a caller that
    // reaches the registry only through the Win32 calls (a registration switch); empty when the
    // last session opened.
    static QString LastFailure();

    // Paths are a root ("HKEY_CLASSES_ROOT" or "HKCR", "HKEY_CURRENT_USER" or
    // "HKCU", "HKEY_LOCAL_MACHINE" or "HKLM", "HKEY_USERS" or "HKU") followed by "\"-separated key names.
    // The Win32 error code is returned: ERROR_SUCCESS, ERROR_FILE_NOT_FOUND for a
    // missing key or value, ERROR_INVALID_PARAMETER for a bad path.
    LONG CreateKey(const QString& path);
    bool KeyExists(const QString& path) const;
    // Deletes the key with all its sub-keys and values; a root cannot be deleted.
    LONG DeleteKeyTree(const QString& path);
    QStringList SubKeys(const QString& path) const;

    // Values are strings (REG_SZ) or 32-bit numbers (REG_DWORD, a QVariant of
    // type uint). The empty name is the key's default value. Value gives an
    // invalid QVariant for a value of any other type.
    LONG SetValue(const QString& path, const QString& name, const QVariant& value);
    QVariant Value(const QString& path, const QString& name) const;
    // A value of any type as its data bytes: strings are UTF-16 with their
    // terminating zero (REG_MULTI_SZ: each string's zero and one more), numbers
    // in the byte order of their type.
    LONG SetRawValue(const QString& path, const QString& name, DWORD type, const QByteArray& data);
    LONG RawValue(const QString& path, const QString& name, DWORD* type, QByteArray* data) const;
    LONG DeleteValue(const QString& path, const QString& name);
    QStringList ValueNames(const QString& path) const;

    // Writes the changed hives; ERROR_SUCCESS, or ERROR_ACCESS_DENIED when a file
    // could not be written (the old file then stays whole) or the session is read-only.
    LONG Save();

private:
    struct Key;
    struct Hive;
    Key* Find(const QString& path, bool create, Hive** hive = nullptr) const;

    void Refuse(const QString& failure);

    bool m_open = false;
    bool m_readOnly = false;
    QString m_failure;
    std::unique_ptr<FxLockFile> m_lock;
    std::unique_ptr<Hive> m_machine;
    std::unique_ptr<Hive> m_user;
    std::unique_ptr<Hive> m_users;
};
