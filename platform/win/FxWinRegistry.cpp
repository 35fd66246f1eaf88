/*
 * Carries out registry calls on FxRegistry, with heap-allocated FxRegKey objects as handles. A
 * handle holds only a path and an access mask, so it keeps no file open and may outlive the key it
 * names. The calls that read or change keys build their own FxRegistry, check that it is open,
 * work on the handle's path and, after a successful change, save. Opening or creating a key
 * allocates a handle that RegCloseKey must free, while the four roots are static objects.
 */
#include "FxWinRegistry.h"

#include <QString>

#include <cstring>

// What an HKEY points to. The path is the full one, starting with a root's name and separated by
// backslashes; the access mask is what later calls on the handle are checked against.
struct FxRegKey {
    QString path;
    REGSAM access = 0;
};

namespace {

FxRegKey g_classesRoot{QStringLiteral("HKEY_CLASSES_ROOT"), KEY_ALL_ACCESS};
FxRegKey g_currentUser{QStringLiteral("HKEY_CURRENT_USER"), KEY_ALL_ACCESS};
FxRegKey g_localMachine{QStringLiteral("HKEY_LOCAL_MACHINE"), KEY_ALL_ACCESS};
FxRegKey g_users{QStringLiteral("HKEY_USERS"), KEY_ALL_ACCESS};

// Registry key names are at most 255 characters; paths deeper than the hives keep are refused there.
constexpr int kMaxKeyName = 255;

// Roots are recognised by address, not by path: a handle opened on a root with an empty sub-key is
// a separate heap object and has to be freed.
bool IsRoot(HKEY key) {
    return key == &g_classesRoot || key == &g_currentUser || key == &g_localMachine || key == &g_users;
}

// Null becomes an empty string, which stands for the key itself as a sub-key and for the default
// value as a value name.
QString Text(const char16_t* text) {
    return text ? QString::fromUtf16(text) : QString();
}

// The path of the sub-key under the key: empty parts dropped, as the registry ignores a leading
// or doubled separator.
QString SubPath(HKEY key, const char16_t* subKey) {
    QString path = key->path;
    // With HKEY_CURRENT_USER as the key, \Software\\App gives HKEY_CURRENT_USER\Software\App. A
    // null or empty sub-key leaves the key's own path.
    for (const QString& part : Text(subKey).split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        path += QLatin1Char('\\') + part;
    return path;
}

// Checks the parts one by one, not the whole path: a part of 255 characters passes, one of 256
// fails.
bool NamesAreValid(const QString& path) {
    for (const QString& part : path.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        if (part.size() > kMaxKeyName)
            return false;
    return true;
}

// The requested access is stored as given, without comparing it with the parent handle's access.
// The caller owns the new handle.
LONG NewHandle(const QString& path, REGSAM access, HKEY* result) {
    *result = new FxRegKey{path, access};
    return ERROR_SUCCESS;
}

// Takes the status of a change just made in memory and writes to disk only if that change
// succeeded. Otherwise the change's own error is passed on, and a failed save replaces success
// with its own status.
LONG Saved(FxRegistry& registry, LONG status) {
    if (status != ERROR_SUCCESS)
        return status;
    return registry.Save();
}

// Runs use(registry, path) on an existing key below `key` and answers what it answers;
// ERROR_ACCESS_DENIED without a registry, ERROR_FILE_NOT_FOUND for a key that does not exist.
template <class Use> LONG WithExistingKey(HKEY key, const char16_t* subKey, Use use) {
    const QString path = SubPath(key, subKey);
    FxRegistry registry;
    if (!registry.IsOpen())
        return ERROR_ACCESS_DENIED;
    if (!registry.KeyExists(path))
        return ERROR_FILE_NOT_FOUND;
    return use(registry, path);
}

} // namespace

const HKEY HKEY_CLASSES_ROOT = &g_classesRoot;
const HKEY HKEY_CURRENT_USER = &g_currentUser;
const HKEY HKEY_LOCAL_MACHINE = &g_localMachine;
const HKEY HKEY_USERS = &g_users;

LONG RegOpenKeyExW(HKEY key, const char16_t* subKey, DWORD, REGSAM access, HKEY* result) {
    if (!key || !result)
        return ERROR_INVALID_HANDLE;
    *result = nullptr;
    return WithExistingKey(key, subKey,
                           [&](FxRegistry&, const QString& path) { return NewHandle(path, access, result); });
}

LONG RegCreateKeyExW(HKEY key, const char16_t* subKey, DWORD, char16_t*, DWORD, REGSAM access, void*,
                     HKEY* result, DWORD* disposition) {
    if (!key || !result)
        return ERROR_INVALID_HANDLE;
    *result = nullptr;
    const QString path = SubPath(key, subKey);
    if (!NamesAreValid(path))
        return ERROR_INVALID_PARAMETER;
    FxRegistry registry;
    if (!registry.IsOpen())
        return ERROR_ACCESS_DENIED;
    // Must be read before CreateKey, since it decides both the disposition and whether the create
    // right is needed. Opening a key that already exists works without KEY_CREATE_SUB_KEY on the
    // parent.
    const bool existed = registry.KeyExists(path);
    if (!existed) {
        if (!(key->access & KEY_CREATE_SUB_KEY))
            return ERROR_ACCESS_DENIED;
        const LONG status = Saved(registry, registry.CreateKey(path));
        if (status != ERROR_SUCCESS)
            return status;
    }
    // Reached only once a new key has been saved, so neither the disposition nor a handle is given
    // out for a key that failed to reach the disk.
    if (disposition)
        *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    return NewHandle(path, access, result);
}

LONG RegEnumKeyExW(HKEY key, DWORD index, char16_t* name, DWORD* nameLength, DWORD*, char16_t* keyClass,
                   DWORD* classLength, void*) {
    if (!key)
        return ERROR_INVALID_HANDLE;
    if (!(key->access & KEY_ENUMERATE_SUB_KEYS))
        return ERROR_ACCESS_DENIED;
    if (!name || !nameLength)
        return ERROR_INVALID_PARAMETER;
    const FxRegistry registry;
    if (!registry.IsOpen())
        return ERROR_ACCESS_DENIED;
    if (!registry.KeyExists(key->path))
        return ERROR_FILE_NOT_FOUND;
    // The list is read anew on each call, so adding or deleting sub-keys during an enumeration can
    // shift what an index refers to.
    const QStringList names = registry.SubKeys(key->path);
    if (index >= DWORD(names.size()))
        return ERROR_NO_MORE_ITEMS;
    const QString& found = names[int(index)];
    // Equality is also too small, because the closing zero needs a place: a name of 5 characters
    // needs a buffer of 6.
    if (DWORD(found.size()) >= *nameLength)
        return ERROR_MORE_DATA;
    std::memcpy(name, found.utf16(), found.size() * sizeof(char16_t));
    name[found.size()] = 0;
    *nameLength = DWORD(found.size());
    if (keyClass && classLength && *classLength > 0)
        keyClass[0] = 0;
    if (classLength)
        *classLength = 0;
    return ERROR_SUCCESS;
}

LONG RegQueryValueExW(HKEY key, const char16_t* name, DWORD*, DWORD* type, BYTE* data, DWORD* dataSize) {
    if (!key)
        return ERROR_INVALID_HANDLE;
    if (!(key->access & KEY_QUERY_VALUE))
        return ERROR_ACCESS_DENIED;
    if (data && !dataSize)
        return ERROR_INVALID_PARAMETER;
    const FxRegistry registry;
    if (!registry.IsOpen())
        return ERROR_ACCESS_DENIED;
    DWORD storedType = REG_NONE;
    QByteArray stored;
    const LONG status = registry.RawValue(key->path, Text(name), &storedType, &stored);
    if (status != ERROR_SUCCESS)
        return status;
    if (type)
        *type = storedType;
    // The buffer's size has to be taken before the next step overwrites dataSize with the stored
    // size. That order lets a caller ask with null data, allocate, and call again.
    const DWORD room = dataSize ? *dataSize : 0;
    if (dataSize)
        *dataSize = DWORD(stored.size());
    if (!data)
        return ERROR_SUCCESS;
    // The type and the needed size have already been set here, so the caller can retry with a
    // larger buffer; no data bytes are copied.
    if (room < DWORD(stored.size()))
        return ERROR_MORE_DATA;
    std::memcpy(data, stored.constData(), size_t(stored.size()));
    return ERROR_SUCCESS;
}

LONG RegSetValueExW(HKEY key, const char16_t* name, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
    if (!key)
        return ERROR_INVALID_HANDLE;
    if (!(key->access & KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;
    if (!data && dataSize)
        return ERROR_INVALID_PARAMETER;
    FxRegistry registry;
    if (!registry.IsOpen())
        return ERROR_ACCESS_DENIED;
    // Null data with size 0 is accepted and stores an empty value; null data with any other size
    // was refused above.
    const QByteArray bytes(reinterpret_cast<const char*>(data), data ? int(dataSize) : 0);
    return Saved(registry, registry.SetRawValue(key->path, Text(name), type, bytes));
}

LONG RegDeleteValueW(HKEY key, const char16_t* name) {
    if (!key)
        return ERROR_INVALID_HANDLE;
    if (!(key->access & KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;
    FxRegistry registry;
    if (!registry.IsOpen())
        return ERROR_ACCESS_DENIED;
    return Saved(registry, registry.DeleteValue(key->path, Text(name)));
}

LONG RegDeleteKeyW(HKEY key, const char16_t* subKey) {
    if (!key)
        return ERROR_INVALID_HANDLE;
    return WithExistingKey(key, subKey, [&](FxRegistry& registry, const QString& path) -> LONG {
        // Since a key with sub-keys is refused here, the tree deletion below removes just the one
        // key.
        if (!registry.SubKeys(path).isEmpty())
            return ERROR_ACCESS_DENIED;
        const LONG status = registry.DeleteKeyTree(path);
        // A root cannot be deleted.
        return Saved(registry, status == ERROR_INVALID_PARAMETER ? ERROR_ACCESS_DENIED : status);
    });
}

LONG RegCloseKey(HKEY key) {
    if (!key)
        return ERROR_INVALID_HANDLE;
    // The roots are static objects that must not be deleted, so closing one does nothing and still
    // succeeds.
    if (!IsRoot(key))
        delete key;
    return ERROR_SUCCESS;
}
