#pragma once

#include "CFxSettings.h"
#include "CFxSettingsKeyIndex.h"

#include <QSettings>

// The settings store over one file of the "xml" settings format.
//
// The owner names the file with (kind, profile name, copy flag); the path rule installed by
// the profile manager turns them into a path when the store is first opened, and a complete
// path given as the profile name is used as it stands. The file is read by the first Open
// and written, atomically, by the last Close (and by the settings library's deferred
// synchronisation while the event loop runs).
//
// Names compare without regard to letter case: a key or group that already exists keeps the
// spelling it was first stored with.
class CFxSettingsImpl : public CFxSettings {
public:
    // (kind, profile name, copy flag) -> file path; an empty result means "use the profile
    // name as the path".
    using PathRule = QString (*)(std::int32_t kind, const QString& profileName, bool copy);
    static void SetPathRule(PathRule rule);

    CFxSettingsImpl(std::int32_t kind, const QString& profileName, bool copy);
    ~CFxSettingsImpl() override;
    CFxSettingsImpl(const CFxSettingsImpl&) = delete;
    CFxSettingsImpl& operator=(const CFxSettingsImpl&) = delete;

    std::int32_t GetKind() const { return m_kind; }
    const QString& GetProfileName() const { return m_profileName; }
    bool IsCopy() const { return m_copy; }
    bool IsOpen() const { return m_reader != nullptr; }
    // The first problem met since the store was last opened: FormatError when the file was
    // malformed (it is then kept beside itself as "<file>.bad"), AccessError when it could not
    // be written.
    QSettings::Status GetStatus() const { return m_status; }

    void Open() override;
    void Close() override;

    bool HasGroup(const QString& path) const override;
    bool Contains(const QString& group, const QString& key) const override;
    std::vector<QString> GetChildGroups(const QString& group) const override;
    std::vector<QString> GetChildKeys(const QString& group) const override;

    std::int32_t GetInt(const QString& group, const QString& key) const override;
    double GetDouble(const QString& group, const QString& key) const override;
    QString GetString(const QString& group, const QString& key) const override;
    QByteArray GetBytes(const QString& group, const QString& key) const override;
    std::vector<QString> GetStrings(const QString& group, const std::vector<QString>& keys) const override;

    void SetStrings(const QString& group, const std::vector<QString>& keys,
                    const std::vector<QString>& values) override;
    void SetBytes(const QString& group, const QString& key, const QByteArray& value) override;
    void SetString(const QString& group, const QString& key, const QString& value) override;
    void SetDouble(const QString& group, const QString& key, double value) override;
    void SetUInt64(const QString& group, const QString& key, std::uint64_t value) override;
    void SetInt(const QString& group, const QString& key, std::int32_t value) override;

    void RemoveKey(const QString& group, const QString& key) override;
    void RemoveGroup(const QString& group) override;

    bool GetBool(const QString& group, const QString& key) const override;
    std::int16_t GetShort(const QString& group, const QString& key) const override;
    std::int8_t GetChar(const QString& group, const QString& key) const override;
    std::uint32_t GetUInt(const QString& group, const QString& key) const override;
    std::uint64_t GetUInt64(const QString& group, const QString& key) const override;

    bool HasChildGroup(const QString& group, const QString& child) const override;
    bool IsEmpty() override;

    void SetBool(const QString& group, const QString& key, std::int32_t value) override;
    void SetLong(const QString& group, const QString& key, std::int32_t value) override;

private:
    QString FilePath() const;
    void KeepMalformedFile(const QString& path) const;
    void RebuildSpellings();
    QString Resolve(const QString& group, const QString& key) const;
    QStringList Children(const QString& group, bool groups) const;
    QVariant Value(const QString& group, const QString& key) const;
    void SetValue(const QString& group, const QString& key, const QVariant& value);
    bool CheckOpen(const char* operation) const;

    QSettings* m_reader = nullptr;
    std::int32_t m_kind;
    QString m_profileName;
    bool m_copy;
    std::int32_t m_openCount = 0;
    CFxSettingsKeyIndex m_spellings;
    QSettings::Status m_status = QSettings::NoError;
};
