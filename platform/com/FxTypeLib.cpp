/*
 * Finds type libraries and keeps their registry entries. Libraries set for a module live in a
 * process-wide map under a mutex, and LoadTypeLib consults that map before it reads a JSON file.
 * LoadRegTypeLib turns an id, version and locale into a path by the key layout that Register
 * writes, then hands the path to LoadTypeLib. Registering and unregistering share one routine each
 * for both registry roots, and both finish with a single Save.
 */
#include "FxTypeLib.h"

#include "FxGuid.h"
#include "FxRegistry.h"
#include "FxRegularFileQt.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <algorithm>
#include <mutex>

namespace {

// The automation marshaller that dispatch interfaces are marshalled by.
const char kDispatchProxyStub[] = "{00020424-0000-0000-C000-000000000046}";
// 16 MiB, the limit given to the reader for a type-library file.
constexpr qint64 kMaxLibraryFileBytes = 16 << 20;

std::mutex g_modulesMutex;
// Callers must hold g_modulesMutex for as long as they use the reference or an iterator into the
// map. The map is never destroyed, so it remains usable while static objects are torn down at
// exit.
QMap<QString, FxTypeLibrary>& Modules() {
    static auto* modules = new QMap<QString, FxTypeLibrary>;
    return *modules;
}

QString Canonical(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath returns an empty string for a file that does not exist, so the absolute
    // path serves as the key then. Storing and looking up must both go through here, or two
    // spellings of one path would not meet.
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

QString Classes(bool perUser) {
    return perUser ? QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes")
                   : QStringLiteral("HKEY_CLASSES_ROOT");
}

QString VersionText(uint16_t major, uint16_t minor) {
    // Both parts are written in hexadecimal: version 1.10 becomes "1.a". Registering, loading and
    // unregistering all build their keys with this text.
    return QStringLiteral("%1.%2").arg(major, 0, 16).arg(minor, 0, 16);
}

bool ReadLibraryFile(const QString& path, FxTypeLibrary& library) {
    QByteArray bytes;
    if (FxReadRegularFile(path, kMaxLibraryFileBytes, bytes) != FxFileReadStatus::kRead)
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    const QJsonObject object = document.object();
    // Filled apart from the caller's object and assigned only at the end, so a failed read leaves
    // `library` as it was.
    FxTypeLibrary read;
    if (!document.isObject() || !FxGuidFromString(object.value("libid").toString(), read.libid))
        return false;
    // A missing version or locale falls back to 1.0 and the neutral locale 0.
    read.major = static_cast<uint16_t>(object.value("major").toInt(1));
    read.minor = static_cast<uint16_t>(object.value("minor").toInt(0));
    read.lcid = static_cast<LCID>(object.value("lcid").toInt(0));
    read.name = object.value("name").toString();
    read.helpFile = object.value("helpfile").toString();
    // A missing list gives a library without interfaces, but one unreadable iid rejects the whole
    // file. The dispatch pointer stays null for interfaces read this way.
    for (const QJsonValue& item : object.value("interfaces").toArray()) {
        FxTypeLibInterface entry;
        if (!FxGuidFromString(item.toObject().value("iid").toString(), entry.iid))
            return false;
        entry.name = item.toObject().value("name").toString();
        read.interfaces.append(entry);
    }
    library = read;
    return true;
}

HRESULT Register(const FxTypeLibrary& library, const QString& fullPath, const QString& helpDir,
                 bool perUser) {
    FxRegistry registry;
    if (!registry.IsOpen())
        return TYPE_E_REGISTRYACCESS;
    const QString libid = FxGuidToString(library.libid);
    const QString version =
        Classes(perUser) + "\\TypeLib\\" + libid + "\\" + VersionText(library.major, library.minor);
    // A 64-bit program registers its library for the 64-bit platform.
    const QString file = version + "\\" + QString::number(library.lcid, 16) + "\\win64";
    // The chain stops at the first failure, and each key is created before its value is set. For
    // version 1.0 and locale 1033 the path goes under "1.0\409\win64", as the locale is
    // hexadecimal too.
    bool ok = registry.CreateKey(file) == ERROR_SUCCESS &&
              registry.CreateKey(version + "\\FLAGS") == ERROR_SUCCESS &&
              registry.CreateKey(version + "\\HELPDIR") == ERROR_SUCCESS &&
              registry.SetValue(version, QString(), library.name) == ERROR_SUCCESS &&
              registry.SetValue(file, QString(), fullPath) == ERROR_SUCCESS &&
              registry.SetValue(version + "\\FLAGS", QString(), QStringLiteral("0")) == ERROR_SUCCESS &&
              registry.SetValue(version + "\\HELPDIR", QString(), helpDir) == ERROR_SUCCESS;
    for (const FxTypeLibInterface& entry : library.interfaces) {
        const QString key = Classes(perUser) + "\\Interface\\" + FxGuidToString(entry.iid);
        // Leading with `ok` makes the remaining rounds write nothing once a step has failed.
        ok = ok && registry.CreateKey(key + "\\ProxyStubClsid32") == ERROR_SUCCESS &&
             registry.CreateKey(key + "\\TypeLib") == ERROR_SUCCESS &&
             registry.SetValue(key, QString(), entry.name) == ERROR_SUCCESS &&
             registry.SetValue(key + "\\ProxyStubClsid32", QString(), QString(kDispatchProxyStub)) ==
                 ERROR_SUCCESS &&
             registry.SetValue(key + "\\TypeLib", QString(), libid) == ERROR_SUCCESS &&
             registry.SetValue(key + "\\TypeLib", QStringLiteral("Version"),
                               VersionText(library.major, library.minor)) == ERROR_SUCCESS;
    }
    // Save runs only if every step before it succeeded.
    if (!ok || registry.Save() != ERROR_SUCCESS)
        return TYPE_E_REGISTRYACCESS;
    return S_OK;
}

HRESULT Unregister(const GUID& libid, uint16_t major, uint16_t minor, LCID lcid, bool perUser) {
    FxRegistry registry;
    if (!registry.IsOpen())
        return TYPE_E_REGISTRYACCESS;
    const QString libidText = FxGuidToString(libid);
    const QString library = Classes(perUser) + "\\TypeLib\\" + libidText;
    const QString version = library + "\\" + VersionText(major, minor);
    if (!registry.KeyExists(version))
        return TYPE_E_REGISTRYACCESS;
    // Only the given locale goes at first; the version key may still serve others.
    registry.DeleteKeyTree(version + "\\" + QString::number(lcid, 16));
    const QStringList rest = registry.SubKeys(version);
    // What is left besides FLAGS and HELPDIR counts as a locale. With "0" and "409" registered,
    // removing 1033 leaves "0" and the version stays; removing 0 next takes the version away.
    const bool otherLocales = std::any_of(rest.begin(), rest.end(), [](const QString& name) {
        return name.compare("FLAGS", Qt::CaseInsensitive) != 0 &&
               name.compare("HELPDIR", Qt::CaseInsensitive) != 0;
    });
    if (!otherLocales) {
        registry.DeleteKeyTree(version);
        const QString interfaces = Classes(perUser) + "\\Interface";
        for (const QString& iid : registry.SubKeys(interfaces)) {
            const QString key = interfaces + "\\" + iid + "\\TypeLib";
            // Matches the library id that Register stored as the default value of the interface's
            // TypeLib key, whatever the case of its letters.
            if (registry.Value(key, QString()).toString().compare(libidText, Qt::CaseInsensitive) == 0)
                registry.DeleteKeyTree(interfaces + "\\" + iid);
        }
        // Another version is still a subkey here and keeps the library's key.
        if (registry.SubKeys(library).isEmpty())
            registry.DeleteKeyTree(library);
    }
    return registry.Save() == ERROR_SUCCESS ? S_OK : TYPE_E_REGISTRYACCESS;
}

} // namespace

void FxSetModuleTypeLibrary(const QString& modulePath, const FxTypeLibrary& library) {
    std::lock_guard<std::mutex> lock(g_modulesMutex);
    // Setting a library again for the same file replaces the earlier one.
    Modules().insert(Canonical(modulePath), library);
}

HRESULT LoadTypeLib(const QString& path, FxTypeLibrary& library) {
    {
        // The lock covers only the lookup and the copy, so no file is read while other threads
        // wait for the map.
        std::lock_guard<std::mutex> lock(g_modulesMutex);
        auto it = Modules().constFind(Canonical(path));
        if (it != Modules().cend()) {
            library = *it;
            return S_OK;
        }
    }
    return ReadLibraryFile(path, library) ? S_OK : TYPE_E_CANTLOADLIBRARY;
}

HRESULT LoadRegTypeLib(const GUID& libid, uint16_t major, uint16_t minor, LCID lcid, FxTypeLibrary& library) {
    QString path;
    {
        FxRegistry registry;
        if (!registry.IsOpen())
            return TYPE_E_REGISTRYACCESS;
        // The user's registration first, as the classes root merges it over the machine's.
        for (bool perUser : {true, false}) {
            const QString version =
                Classes(perUser) + "\\TypeLib\\" + FxGuidToString(libid) + "\\" + VersionText(major, minor);
            // With the outer loop this gives the search order. For locale 1033 it is the user's
            // 409, the user's 0, then 409 and 0 under the classes root. The first path that is not
            // empty wins, so a key with an empty value does not end the search.
            for (LCID locale : {lcid, LCID(0)}) {
                const QString file = version + "\\" + QString::number(locale, 16) + "\\win64";
                if (path.isEmpty() && registry.KeyExists(file))
                    path = registry.Value(file, QString()).toString();
            }
        }
    }
    if (path.isEmpty())
        return TYPE_E_LIBNOTREGISTERED;
    // The path may name a module whose library is in the map, in which case no file is read.
    return LoadTypeLib(path, library);
}

HRESULT RegisterTypeLib(const FxTypeLibrary& library, const QString& fullPath, const QString& helpDir) {
    return Register(library, fullPath, helpDir, false);
}

HRESULT RegisterTypeLibForUser(const FxTypeLibrary& library, const QString& fullPath,
                               const QString& helpDir) {
    return Register(library, fullPath, helpDir, true);
}

HRESULT UnRegisterTypeLib(const GUID& libid, uint16_t major, uint16_t minor, LCID lcid) {
    return Unregister(libid, major, minor, lcid, false);
}

// Looks and deletes only below the current user's classes.
HRESULT UnRegisterTypeLibForUser(const GUID& libid, uint16_t major, uint16_t minor, LCID lcid) {
    return Unregister(libid, major, minor, lcid, true);
}
