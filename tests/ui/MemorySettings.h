// A settings store held in memory, for shell tests that read and write the profile: values are
// kept as texts under "group/key" (compared without regard to case, as the real store does), and
// every read or write outside Open and Close is counted as a fault.
#pragma once

#include "CFxProfileManager.h"
#include "CFxSettings.h"

#include <QMap>
#include <QString>

// Keeps settings as texts in one sorted map, so a test can look at or fill values directly. The
// typed setters turn their value into text and hand it to Set; the typed getters parse what Text
// returns. Both helpers build the map key with Path and add to closedAccesses when openCount is
// not above zero. A test therefore brackets its access with Open and Close and can check
// afterwards that closedAccesses is still 0.
class MemorySettings : public CFxSettings {
public:
    void Open() override { ++openCount; }
    void Close() override { --openCount; }

    // Path stores its keys in lower case, so the prefix is lowered before the case-sensitive
    // startsWith. The added slash keeps "view" from matching "viewport/x", while "view/grid/x"
    // does make the group "view" exist.
    bool HasGroup(const CFxString& path) const override {
        const QString prefix = path.toQString().toLower() + "/";
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (it.key().startsWith(prefix))
                return true;
        }
        return false;
    }
    bool Contains(const CFxString& group, const CFxString& key) const override {
        return values.contains(Path(group, key));
    }
    std::vector<CFxString> GetChildGroups(const CFxString&) const override { return {}; }
    std::vector<CFxString> GetChildKeys(const CFxString&) const override { return {}; }

    // Gives 0 when the key is missing, the text is no number or the number does not fit an int.
    std::int32_t GetInt(const CFxString& group, const CFxString& key) const override {
        return Text(group, key).toInt();
    }
    double GetDouble(const CFxString& group, const CFxString& key) const override {
        return Text(group, key).toDouble();
    }
    CFxString GetString(const CFxString& group, const CFxString& key) const override {
        return Text(group, key);
    }
    // Reverses the base64 of SetBytes. Base64 depends on case, which is why only the key is
    // lowered and never the stored text.
    QByteArray GetBytes(const CFxString& group, const CFxString& key) const override {
        return QByteArray::fromBase64(Text(group, key).toLatin1());
    }
    // The result has one entry for each key, in the same order; a missing key gives an empty text,
    // so positions still match.
    std::vector<CFxString> GetStrings(const CFxString& group,
                                      const std::vector<CFxString>& keys) const override {
        std::vector<CFxString> result;
        for (const CFxString& key : keys)
            result.push_back(GetString(group, key));
        return result;
    }

    void SetStrings(const CFxString& group, const std::vector<CFxString>& keys,
                    const std::vector<CFxString>& texts) override {
        // Stops at the end of the shorter list, so surplus keys or texts are ignored.
        for (std::size_t i = 0; i < keys.size() && i < texts.size(); ++i)
            SetString(group, keys[i], texts[i]);
    }
    void SetBytes(const CFxString& group, const CFxString& key, const QByteArray& value) override {
        Set(group, key, QString::fromLatin1(value.toBase64()));
    }
    void SetString(const CFxString& group, const CFxString& key, const CFxString& value) override {
        Set(group, key, value.toQString());
    }
    void SetDouble(const CFxString& group, const CFxString& key, double value) override {
        // QString::number keeps six significant digits by default, so 1234.5678 is stored as
        // "1234.57".
        Set(group, key, QString::number(value));
    }
    void SetUInt64(const CFxString& group, const CFxString& key, std::uint64_t value) override {
        Set(group, key, QString::number(value));
    }
    void SetInt(const CFxString& group, const CFxString& key, std::int32_t value) override {
        Set(group, key, QString::number(value));
    }
    void RemoveKey(const CFxString& group, const CFxString& key) override { values.remove(Path(group, key)); }
    void RemoveGroup(const CFxString& group) override {
        const QString prefix = group.toQString().toLower() + "/";
        // erase already returns the entry after the removed one, so the loop advances only when it
        // keeps an entry; stepping on from an erased iterator would be invalid.
        for (auto it = values.begin(); it != values.end();)
            it = it.key().startsWith(prefix) ? values.erase(it) : std::next(it);
    }

    bool GetBool(const CFxString& group, const CFxString& key) const override {
        return GetInt(group, key) != 0;
    }
    std::int16_t GetShort(const CFxString& group, const CFxString& key) const override {
        // Narrows without a range check: a stored 70000 comes back as 4464.
        return std::int16_t(GetInt(group, key));
    }
    std::int8_t GetChar(const CFxString& group, const CFxString& key) const override {
        return std::int8_t(GetInt(group, key));
    }
    std::uint32_t GetUInt(const CFxString& group, const CFxString& key) const override {
        // A stored "-1" comes back as 4294967295.
        return std::uint32_t(GetInt(group, key));
    }
    std::uint64_t GetUInt64(const CFxString& group, const CFxString& key) const override {
        // Parses the text itself and not through GetInt, so values above the int range survive.
        return Text(group, key).toULongLong();
    }
    OdString GetOdString(const CFxString& group, const CFxString& key) const override {
        return GetString(group, key).toOdString();
    }
    bool HasChildGroup(const CFxString& group, const CFxString& child) const override {
        return HasGroup(group.toQString() + "/" + child.toQString());
    }
    bool IsEmpty() override { return values.isEmpty(); }
    void SetBool(const CFxString& group, const CFxString& key, std::int32_t value) override {
        SetInt(group, key, value);
    }
    void SetLong(const CFxString& group, const CFxString& key, std::int32_t value) override {
        SetInt(group, key, value);
    }
    OdGePoint2d GetPoint(const CFxString&, const CFxString&) const override { return OdGePoint2d(); }

    // "group/key" in lower case -> the stored text.
    QMap<QString, QString> values;
    // Counts nested Open calls; the store is closed again only when the count is back at zero.
    int openCount = 0;
    int closedAccesses = 0;

private:
    // The group "View" with the key "Grid" gives "view/grid".
    static QString Path(const CFxString& group, const CFxString& key) {
        return (group.toQString() + "/" + key.toQString()).toLower();
    }
    QString Text(const CFxString& group, const CFxString& key) const {
        // The getters are const, but a read while closed must still be counted, hence the cast.
        if (openCount <= 0)
            ++const_cast<MemorySettings*>(this)->closedAccesses;
        return values.value(Path(group, key));
    }
    void Set(const CFxString& group, const CFxString& key, const QString& text) {
        if (openCount <= 0)
            ++closedAccesses;
        values.insert(Path(group, key), text);
    }
};

// The one current profile of a test, over a memory store.
class MemoryProfile : public CFxProfile, public CFxProfileManager {
public:
    CFxString GetName() const override { return u"test"; }
    CFxSystemFiles* GetSystemFiles() override { return nullptr; }
    CFxPreferences* GetPreferences() override { return nullptr; }
    // Points at the member below, so the pointer is good only as long as this profile lives.
    CFxSettings* GetSettings() override { return &settings; }
    CFxProfile* GetCurrentProfile() override { return this; }

    MemorySettings settings;
};
