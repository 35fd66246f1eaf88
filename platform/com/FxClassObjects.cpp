/*
 * Finds and creates objects by class id, first through a mutex-guarded table of registrations,
 * then, when that has no match, through an installable remote factory. A lookup takes its
 * reference while the mutex is held. The observer, the remote factory and the objects'
 * QueryInterface, CreateInstance and closing Release run after the mutex is let go, since such
 * code may come back into the table. The lookups of ProgIDs and server commands use the registry
 * instead.
 */
#include "FxClassObjects.h"

#include "FxGuid.h"
#include "FxOleAuto.h"
#include "FxRegistry.h"

#include <cstring>
#include <map>
#include <mutex>

namespace {

struct Registration {
    CLSID clsid;
    IUnknown* object;
    DWORD context;
    DWORD flags;
};

struct ClassTable {
    // Guards the fields below. It is not recursive, so a thread holding it must not call a
    // function that locks it again.
    std::mutex mutex;
    DWORD nextCookie = 1;
    std::map<DWORD, Registration> entries;
    FxClassObjectObserver observer;
    FxRemoteClassFactory remote;
};

ClassTable& Table() {
    static auto* table = new ClassTable; // outlives every static destructor
    return *table;
}

void NotifyClassObject(REFCLSID clsid, DWORD context, bool registered) {
    FxClassObjectObserver observer;
    {
        std::lock_guard<std::mutex> lock(Table().mutex);
        observer = Table().observer;
    }
    if (observer)
        observer(clsid, context, registered);
}

// Counted per thread: two CoInitializeEx calls return S_OK then S_FALSE, and after two
// CoUninitialize calls the next one returns S_OK again.
thread_local int t_initCount = 0;

} // namespace

HRESULT CoInitializeEx(void*, DWORD) {
    return t_initCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    // An unmatched call is ignored; a count of -1 would make the next first call answer S_FALSE.
    if (t_initCount > 0)
        --t_initCount;
}

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* object, DWORD context, DWORD flags, DWORD* cookie) {
    if (!object || !cookie)
        return E_INVALIDARG;
    {
        ClassTable& table = Table();
        std::lock_guard<std::mutex> lock(table.mutex);
        // Contexts are bit masks and one shared bit is a clash: a registration for 5 blocks one
        // for 4, while 1 and 4 can stand side by side.
        for (const auto& entry : table.entries)
            if (entry.second.clsid == clsid && (entry.second.context & context))
                return CO_E_OBJISREG;
        object->AddRef();
        *cookie = table.nextCookie++;
        table.entries.emplace(*cookie, Registration{clsid, object, context, flags});
    }
    NotifyClassObject(clsid, context, true);
    return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie) {
    IUnknown* object = nullptr;
    CLSID clsid;
    DWORD context = 0;
    {
        ClassTable& table = Table();
        std::lock_guard<std::mutex> lock(table.mutex);
        auto it = table.entries.find(cookie);
        if (it == table.entries.end())
            return CO_E_OBJNOTREG;
        // The table's reference passes to this local, and the Release below gives it up. The other
        // values are copied too, as the erase destroys the entry.
        object = it->second.object;
        clsid = it->second.clsid;
        context = it->second.context;
        table.entries.erase(it);
    }
    NotifyClassObject(clsid, context, false);
    object->Release();
    return S_OK;
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void*, REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    IUnknown* found = nullptr;
    {
        ClassTable& table = Table();
        std::lock_guard<std::mutex> lock(table.mutex);
        for (const auto& entry : table.entries)
            if (entry.second.clsid == clsid && (entry.second.context & context)) {
                found = entry.second.object;
                // Taken under the lock, or a revoke on another thread could drop the last
                // reference before QueryInterface runs.
                found->AddRef();
                break;
            }
    }
    if (!found)
        return REGDB_E_CLASSNOTREG;
    const HRESULT hr = found->QueryInterface(iid, object);
    found->Release();
    return hr;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr =
        CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    // Errors other than a missing class are returned as they are. The remote factory takes no
    // outer object, so aggregation stays local.
    if (hr == REGDB_E_CLASSNOTREG && (context & CLSCTX_LOCAL_SERVER) && !outer) {
        FxRemoteClassFactory remote;
        {
            // The bus's factory serves incoming calls while it waits, and one of them may look up
            // a class object on this same thread, which a held lock would block.
            std::lock_guard<std::mutex> lock(Table().mutex);
            remote = Table().remote;
        }
        if (remote)
            return remote(clsid, iid, object);
    }
    if (FAILED(hr))
        return hr;
    hr = factory->CreateInstance(outer, iid, object);
    factory->Release();
    return hr;
}

namespace {

// The default value of a key below the classes root, the user's classes first.
QString ClassesValue(const FxRegistry& registry, const QString& key) {
    if (!registry.IsOpen())
        return QString();
    for (const char* root : {"HKEY_CURRENT_USER\\Software\\Classes\\", "HKEY_CLASSES_ROOT\\"}) {
        const QString path = QLatin1String(root) + key;
        // A user's key that exists settles the answer, even when its default value is empty.
        if (registry.KeyExists(path))
            return registry.Value(path, QString()).toString();
    }
    return QString();
}

QString ClassesValue(const QString& key) {
    return ClassesValue(FxRegistry(FxRegistry::Access::kReadOnly), key);
}

} // namespace

HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid) {
    if (!progId || !clsid)
        return E_INVALIDARG;
    const QString name = QString::fromUtf16(progId);
    // A backslash would turn the name into a path to a deeper key.
    if (name.isEmpty() || name.contains(QLatin1Char('\\')))
        return CO_E_CLASSSTRING;
    const QString text = ClassesValue(name + QStringLiteral("\\CLSID"));
    if (text.isEmpty() || !FxGuidFromString(text, *clsid))
        return CO_E_CLASSSTRING;
    return S_OK;
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId) {
    if (!progId)
        return E_INVALIDARG;
    *progId = nullptr;
    const QString name =
        ClassesValue(QStringLiteral("CLSID\\") + FxGuidToString(clsid) + QStringLiteral("\\ProgID"));
    if (name.isEmpty())
        return REGDB_E_CLASSNOTREG;
    // One unit more than the text for the terminator: 5 characters take 6 units, and the copy
    // below fills only the first 5.
    auto* text = static_cast<LPOLESTR>(CoTaskMemAlloc((name.size() + 1) * sizeof(OLECHAR)));
    if (!text)
        return E_OUTOFMEMORY;
    std::memcpy(text, name.utf16(), name.size() * sizeof(OLECHAR));
    text[name.size()] = 0;
    *progId = text;
    return S_OK;
}

QString FxClassLocalServer(const FxRegistry& registry, REFCLSID clsid) {
    return ClassesValue(registry, QStringLiteral("CLSID\\") + FxGuidToString(clsid) +
                                      QStringLiteral("\\LocalServer32"));
}

QString FxClassLocalServer(REFCLSID clsid) {
    return FxClassLocalServer(FxRegistry(FxRegistry::Access::kReadOnly), clsid);
}

void FxSetClassObjectObserver(FxClassObjectObserver observer) {
    std::lock_guard<std::mutex> lock(Table().mutex);
    // A notification already under way keeps its own copy, so the old observer may still run after
    // this returns.
    Table().observer = std::move(observer);
}

void FxSetRemoteClassFactory(FxRemoteClassFactory factory) {
    std::lock_guard<std::mutex> lock(Table().mutex);
    Table().remote = std::move(factory);
}

std::vector<CLSID> FxRegisteredClassObjects(DWORD context) {
    std::vector<CLSID> classes;
    std::lock_guard<std::mutex> lock(Table().mutex);
    // The list follows cookie order. A class registered separately for 1 and 4 appears twice when
    // asked for 5.
    for (const auto& entry : Table().entries)
        if (entry.second.context & context)
            classes.push_back(entry.second.clsid);
    return classes;
}
