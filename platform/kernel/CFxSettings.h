#pragma once

#include "CFxString.h"
#include "OdGePoint2d.h"
#include "OdString.h"

#include <QByteArray>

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

    virtual bool HasGroup(const CFxString& path) const = 0;
    virtual bool Contains(const CFxString& group, const CFxString& key) const = 0;
    virtual std::vector<CFxString> GetChildGroups(const CFxString& group) const = 0;
    virtual std::vector<CFxString> GetChildKeys(const CFxString& group) const = 0;

    virtual std::int32_t GetInt(const CFxString& group, const CFxString& key) const = 0;
    virtual double GetDouble(const CFxString& group, const CFxString& key) const = 0;
    virtual CFxString GetString(const CFxString& group, const CFxString& key) const = 0;
    virtual QByteArray GetBytes(const CFxString& group, const CFxString& key) const = 0;
    virtual std::vector<CFxString> GetStrings(const CFxString& group,
                                              const std::vector<CFxString>& keys) const = 0;

    virtual void SetStrings(const CFxString& group, const std::vector<CFxString>& keys,
                            const std::vector<CFxString>& values) = 0;
    virtual void SetBytes(const CFxString& group, const CFxString& key, const QByteArray& value) = 0;
    virtual void SetString(const CFxString& group, const CFxString& key, const CFxString& value) = 0;
    virtual void SetDouble(const CFxString& group, const CFxString& key, double value) = 0;
    virtual void SetUInt64(const CFxString& group, const CFxString& key, std::uint64_t value) = 0;
    virtual void SetInt(const CFxString& group, const CFxString& key, std::int32_t value) = 0;

    virtual void RemoveKey(const CFxString& group, const CFxString& key) = 0;
    virtual void RemoveGroup(const CFxString& group) = 0;

    virtual bool GetBool(const CFxString& group, const CFxString& key) const = 0;
    virtual std::int16_t GetShort(const CFxString& group, const CFxString& key) const = 0;
    virtual std::int8_t GetChar(const CFxString& group, const CFxString& key) const = 0;
    virtual std::uint32_t GetUInt(const CFxString& group, const CFxString& key) const = 0;
    virtual std::uint64_t GetUInt64(const CFxString& group, const CFxString& key) const = 0;
    virtual OdString GetOdString(const CFxString& group, const CFxString& key) const = 0;

    virtual bool HasChildGroup(const CFxString& group, const CFxString& child) const = 0;
    virtual bool IsEmpty() = 0;

    virtual void SetBool(const CFxString& group, const CFxString& key, std::int32_t value) = 0;
    virtual void SetLong(const CFxString& group, const CFxString& key, std::int32_t value) = 0;
    // The stored text read as a point; x and y of it, the origin when it is no point.
    virtual OdGePoint2d GetPoint(const CFxString& group, const CFxString& key) const = 0;

    // The next set of the key is a change of this session's even when it sets the value the
    // session read: a value the person set again is kept over what another session wrote since.
    virtual void TakeAsChange(const CFxString& group, const CFxString& key) {
        (void)group;
        (void)key;
    }
};
