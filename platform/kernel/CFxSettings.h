#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// A typed settings store over one settings file.
//
// Keys are paths of names separated by "/". Every operation takes a group path and a key
// inside it; an empty group means the top level. Names compare without regard to letter
// case. The store is opened and closed with a reference count: the file is read by the first
// Open and written by the last Close. Every operation except HasGroup, HasChildGroup and
// IsEmpty needs an open store.
class CFxSettings {
public:
    virtual ~CFxSettings() = default;

    virtual void Open() = 0;
    virtual void Close() = 0;

    virtual bool HasGroup(const QString& path) const = 0;
    virtual bool Contains(const QString& group, const QString& key) const = 0;
    virtual std::vector<QString> GetChildGroups(const QString& group) const = 0;
    virtual std::vector<QString> GetChildKeys(const QString& group) const = 0;

    virtual std::int32_t GetInt(const QString& group, const QString& key) const = 0;
    virtual double GetDouble(const QString& group, const QString& key) const = 0;
    virtual QString GetString(const QString& group, const QString& key) const = 0;
    virtual QByteArray GetBytes(const QString& group, const QString& key) const = 0;
    virtual std::vector<QString> GetStrings(const QString& group, const std::vector<QString>& keys) const = 0;

    virtual void SetStrings(const QString& group, const std::vector<QString>& keys,
                            const std::vector<QString>& values) = 0;
    virtual void SetBytes(const QString& group, const QString& key, const QByteArray& value) = 0;
    virtual void SetString(const QString& group, const QString& key, const QString& value) = 0;
    virtual void SetDouble(const QString& group, const QString& key, double value) = 0;
    virtual void SetUInt64(const QString& group, const QString& key, std::uint64_t value) = 0;
    virtual void SetInt(const QString& group, const QString& key, std::int32_t value) = 0;

    virtual void RemoveKey(const QString& group, const QString& key) = 0;
    virtual void RemoveGroup(const QString& group) = 0;

    virtual bool GetBool(const QString& group, const QString& key) const = 0;
    virtual std::int16_t GetShort(const QString& group, const QString& key) const = 0;
    virtual std::int8_t GetChar(const QString& group, const QString& key) const = 0;
    virtual std::uint32_t GetUInt(const QString& group, const QString& key) const = 0;
    virtual std::uint64_t GetUInt64(const QString& group, const QString& key) const = 0;

    virtual bool HasChildGroup(const QString& group, const QString& child) const = 0;
    virtual bool IsEmpty() = 0;

    virtual void SetBool(const QString& group, const QString& key, std::int32_t value) = 0;
    virtual void SetLong(const QString& group, const QString& key, std::int32_t value) = 0;
};
