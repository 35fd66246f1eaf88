// The verbs and misc status of a class, as its registry keys list them.
#include "FxOle.h"

#include "FxGuid.h"
#include "FxOleAuto.h"
#include "FxRegistry.h"

#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The class's key, the user's classes first; empty when the class is not registered.
QString ClassKey(const FxRegistry& registry, REFCLSID clsid) {
    const QString key = QStringLiteral("CLSID\\") + FxGuidToString(clsid);
    for (const char* root : {"HKEY_CURRENT_USER\\Software\\Classes\\", "HKEY_CLASSES_ROOT\\"}) {
        const QString path = QLatin1String(root) + key;
        // The first root that has the class supplies everything; entries under the other root are
        // not merged in.
        if (registry.KeyExists(path))
            return path;
    }
    return QString();
}

// The flags and attributes stay 0 when the registry value gives a name alone.
struct VerbEntry {
    LONG verb = 0;
    QString name;
    DWORD flags = 0;
    DWORD attributes = 0;
};

// A verb's value is "name,menu flags,attributes"; the name may hold commas itself, so the
// two numbers are taken from the end.
bool ParseVerb(const QString& number, const QString& value, VerbEntry& entry) {
    bool ok = false;
    // The subkey's name is the verb number in decimal, negative ones included; a subkey with
    // another name is no verb.
    entry.verb = number.toInt(&ok);
    if (!ok)
        return false;
    QStringList parts = value.split(QLatin1Char(','));
    // "Open, then edit,0,2" splits into four parts: 2 becomes the attributes, 0 the flags, and the
    // rest is joined again as "Open, then edit". With fewer than three parts the whole value is
    // the name, so "Open,0" keeps its comma.
    if (parts.size() >= 3) {
        bool flagsOk = false;
        bool attributesOk = false;
        // The attributes come last and so must be taken before the flags.
        const uint attributes = parts.takeLast().trimmed().toUInt(&attributesOk);
        const uint flags = parts.takeLast().trimmed().toUInt(&flagsOk);
        if (!flagsOk || !attributesOk)
            return false;
        entry.flags = flags;
        entry.attributes = attributes;
    }
    entry.name = parts.join(QLatin1Char(','));
    return true;
}

// The size counts UTF-16 units plus a terminator. The block comes from CoTaskMemAlloc, so whoever
// receives it releases it with CoTaskMemFree.
LPOLESTR TaskString(const QString& text) {
    auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
    if (copy) {
        std::memcpy(copy, text.utf16(), text.size() * sizeof(OLECHAR));
        copy[text.size()] = 0;
    }
    return copy;
}

// The verbs read at the call, handed out in verb order; names in task memory the caller frees.
class FxEnumOleVerb final : public IEnumOLEVERB {
public:
    explicit FxEnumOleVerb(std::vector<VerbEntry> verbs, size_t position = 0)
        : m_verbs(std::move(verbs)), m_position(position) {}

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (iid != IID_IUnknown && iid != uuidof<IEnumOLEVERB>())
            return E_NOINTERFACE;
        *object = static_cast<IEnumOLEVERB*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override {
        // The count is kept in a local because the member is gone once the object deletes itself.
        const ULONG count = --m_refs;
        if (count == 0)
            delete this;
        return count;
    }
    HRESULT Next(ULONG count, OLEVERB* items, ULONG* fetched) override {
        if (fetched)
            *fetched = 0;
        // Without `fetched` a caller cannot learn how many items of a longer request were filled,
        // so null is accepted only for a count of at most one.
        if (!items || (count > 1 && !fetched))
            return E_INVALIDARG;
        ULONG done = 0;
        for (; done < count && m_position < m_verbs.size(); ++done, ++m_position) {
            const VerbEntry& entry = m_verbs[m_position];
            items[done].lVerb = entry.verb;
            items[done].lpszVerbName = TaskString(entry.name);
            items[done].fuFlags = entry.flags;
            items[done].grfAttribs = entry.attributes;
        }
        if (fetched)
            *fetched = done;
        // With three verbs left, a request for five fills three and answers S_FALSE; a request for
        // three answers S_OK.
        return done == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override {
        // Moves at most to the end: with two verbs left, Skip(5) advances by two and answers
        // S_FALSE.
        const size_t left = m_verbs.size() - m_position;
        m_position += std::min<size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        m_position = 0;
        return S_OK;
    }
    // The copy has its own verbs and starts at the current position; afterwards the two
    // enumerators move independently.
    HRESULT Clone(IEnumOLEVERB** copy) override {
        if (!copy)
            return E_INVALIDARG;
        *copy = new (std::nothrow) FxEnumOleVerb(m_verbs, m_position);
        return *copy ? S_OK : E_OUTOFMEMORY;
    }

private:
    // Starts at one for the creator's reference, so OleRegEnumVerbs and Clone hand the new object
    // out without AddRef.
    std::atomic<ULONG> m_refs{1};
    std::vector<VerbEntry> m_verbs;
    // Never exceeds m_verbs.size(), which keeps the subtraction in Skip from wrapping.
    size_t m_position;
};

// Runs use(registry, the class's key) and answers what it answers; REGDB_E_READREGDB or
// REGDB_E_CLASSNOTREG when the registry or the class cannot be read.
template <class Use> HRESULT WithClassKey(REFCLSID clsid, Use use) {
    // Lives only for this call, so `use` must not keep the registry reference it is given.
    FxRegistry registry;
    if (!registry.IsOpen())
        return REGDB_E_READREGDB;
    const QString classKey = ClassKey(registry, clsid);
    if (classKey.isEmpty())
        return REGDB_E_CLASSNOTREG;
    return use(registry, classKey);
}

} // namespace

HRESULT OleRegEnumVerbs(REFCLSID clsid, IEnumOLEVERB** verbs) {
    if (!verbs)
        return E_INVALIDARG;
    *verbs = nullptr;
    return WithClassKey(clsid, [&](FxRegistry& registry, const QString& classKey) -> HRESULT {
        const QString verbKey = classKey + QStringLiteral("\\Verb");
        std::vector<VerbEntry> entries;
        for (const QString& number : registry.SubKeys(verbKey)) {
            VerbEntry entry;
            const QString value = registry.Value(verbKey + QLatin1Char('\\') + number, QString()).toString();
            // An entry that cannot be parsed is left out, and the remaining verbs are still
            // listed.
            if (ParseVerb(number, value, entry))
                entries.push_back(entry);
        }
        // Also the answer when entries exist but none of them could be parsed.
        if (entries.empty())
            return OLEOBJ_E_NOVERBS;
        // Sorts by number, since the keys are text and "10" comes before "2" in text order.
        // Negative verbs come first.
        std::sort(entries.begin(), entries.end(),
                  [](const VerbEntry& a, const VerbEntry& b) { return a.verb < b.verb; });
        *verbs = new (std::nothrow) FxEnumOleVerb(std::move(entries));
        return *verbs ? S_OK : E_OUTOFMEMORY;
    });
}

HRESULT OleRegGetMiscStatus(REFCLSID clsid, DWORD aspect, DWORD* status) {
    if (!status)
        return E_INVALIDARG;
    *status = 0;
    return WithClassKey(clsid, [&](FxRegistry& registry, const QString& classKey) -> HRESULT {
        const QString miscKey = classKey + QStringLiteral("\\MiscStatus");
        // A registered class without this key is no error: the call succeeds with status 0.
        if (!registry.KeyExists(miscKey))
            return S_OK;
        const QString aspectKey = miscKey + QLatin1Char('\\') + QString::number(aspect);
        // A subkey named after the aspect, such as "1", takes precedence over the general
        // MiscStatus key. An unsigned number is used directly; anything else is read as decimal
        // text, and text that is no number gives 0.
        const QVariant value = registry.Value(registry.KeyExists(aspectKey) ? aspectKey : miscKey, QString());
        *status = value.type() == QVariant::UInt ? value.toUInt() : value.toString().trimmed().toUInt();
        return S_OK;
    });
}
