#include "FxRegistry.h"

#include "FxPrivateRuntimeDir.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <mutex>

namespace {

std::mutex g_folderMutex;
QString g_folder;

// Hive files are small; a larger file is not a hive of ours.
constexpr qint64 kMaxHiveBytes = 64 << 20;
constexpr int kMaxDepth = 64;

QString Lower(const QString& name) {
    return name.toLower();
}

} // namespace

struct FxRegistry::Key {
    struct Entry {
        QString name;
        QVariant value;
    };
    QString name;
    QMap<QString, Entry> values;                 // by lower-case name
    QMap<QString, std::shared_ptr<Key>> subkeys; // by lower-case name

    QJsonObject ToJson() const {
        QJsonArray valueArray;
        for (const Entry& entry : values) {
            const bool dword = entry.value.type() == QVariant::UInt;
            valueArray.append(QJsonObject{{"name", entry.name},
                                          {"type", dword ? "dword" : "sz"},
                                          {"data", dword ? QJsonValue(double(entry.value.toUInt()))
                                                         : QJsonValue(entry.value.toString())}});
        }
        QJsonArray keyArray;
        for (const auto& key : subkeys)
            keyArray.append(key->ToJson());
        return QJsonObject{{"name", name}, {"values", valueArray}, {"keys", keyArray}};
    }

    bool FromJson(const QJsonObject& object, int depth) {
        if (depth > kMaxDepth)
            return false;
        name = object.value("name").toString();
        for (const QJsonValue& item : object.value("values").toArray()) {
            const QJsonObject value = item.toObject();
            const QString valueName = value.value("name").toString();
            const QJsonValue data = value.value("data");
            QVariant stored = value.value("type").toString() == QLatin1String("dword")
                                  ? QVariant(static_cast<uint>(data.toDouble()))
                                  : QVariant(data.toString());
            values.insert(Lower(valueName), Entry{valueName, stored});
        }
        for (const QJsonValue& item : object.value("keys").toArray()) {
            auto key = std::make_shared<Key>();
            if (!key->FromJson(item.toObject(), depth + 1) || key->name.isEmpty())
                return false;
            subkeys.insert(Lower(key->name), key);
        }
        return true;
    }
};

struct FxRegistry::Hive {
    QString file;
    Key root;
    bool changed = false;

    bool Load() {
        QFile input(file);
        if (!input.exists())
            return true;
        if (input.size() > kMaxHiveBytes || !input.open(QIODevice::ReadOnly))
            return false;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(input.readAll(), &error);
        return error.error == QJsonParseError::NoError && document.isObject() &&
               root.FromJson(document.object(), 0);
    }

    bool Store() {
        if (!changed)
            return true;
        FxRemoveStaleSaveTemporaries(file);
        QSaveFile output(file);
        if (!output.open(QIODevice::WriteOnly))
            return false;
        FxKeepPrivate(output);
        output.write(QJsonDocument(root.ToJson()).toJson(QJsonDocument::Indented));
        if (!output.commit())
            return false;
        changed = false;
        return true;
    }
};

void FxRegistry::SetStorageFolder(const QString& folder) {
    std::lock_guard<std::mutex> lock(g_folderMutex);
    g_folder = folder;
}

QString FxRegistry::StorageFolder() {
    {
        std::lock_guard<std::mutex> lock(g_folderMutex);
        if (!g_folder.isEmpty())
            return g_folder;
    }
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tarvekqt/registry");
}

FxRegistry::FxRegistry() : m_machine(new Hive), m_user(new Hive) {
    const QString folder = StorageFolder();
    if (!FxMakePrivatePath(folder))
        return;
    m_lock.reset(new QLockFile(folder + QStringLiteral("/registry.lock")));
    m_lock->setStaleLockTime(30000);
    if (!m_lock->tryLock(10000))
        return;
    m_machine->file = folder + QStringLiteral("/HKEY_LOCAL_MACHINE.json");
    m_user->file = folder + QStringLiteral("/HKEY_CURRENT_USER.json");
    m_open = m_machine->Load() && m_user->Load();
}

FxRegistry::~FxRegistry() = default;

FxRegistry::Key* FxRegistry::Find(const QString& path, bool create, Hive** hiveOut) const {
    if (!m_open)
        return nullptr;
    QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return nullptr;
    const QString root = parts.takeFirst().toUpper();
    Hive* hive = nullptr;
    if (root == QLatin1String("HKEY_CLASSES_ROOT") || root == QLatin1String("HKCR")) {
        hive = m_machine.get();
        parts = QStringList{"Software", "Classes"} + parts;
    } else if (root == QLatin1String("HKEY_LOCAL_MACHINE") || root == QLatin1String("HKLM")) {
        hive = m_machine.get();
    } else if (root == QLatin1String("HKEY_CURRENT_USER") || root == QLatin1String("HKCU")) {
        hive = m_user.get();
    } else {
        return nullptr;
    }
    if (parts.size() > kMaxDepth)
        return nullptr;
    Key* key = &hive->root;
    for (const QString& part : parts) {
        auto it = key->subkeys.find(Lower(part));
        if (it == key->subkeys.end()) {
            if (!create)
                return nullptr;
            auto child = std::make_shared<Key>();
            child->name = part;
            it = key->subkeys.insert(Lower(part), child);
            hive->changed = true;
        }
        key = it->get();
    }
    if (hiveOut)
        *hiveOut = hive;
    return key;
}

LONG FxRegistry::CreateKey(const QString& path) {
    return Find(path, true) ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
}

bool FxRegistry::KeyExists(const QString& path) const {
    return Find(path, false) != nullptr;
}

LONG FxRegistry::DeleteKeyTree(const QString& path) {
    const int cut = path.lastIndexOf(QLatin1Char('\\'));
    if (cut <= 0)
        return ERROR_INVALID_PARAMETER;
    Hive* hive = nullptr;
    Key* parent = Find(path.left(cut), false, &hive);
    if (!parent || !parent->subkeys.remove(Lower(path.mid(cut + 1))))
        return ERROR_FILE_NOT_FOUND;
    hive->changed = true;
    return ERROR_SUCCESS;
}

QStringList FxRegistry::SubKeys(const QString& path) const {
    QStringList names;
    if (const Key* key = Find(path, false))
        for (const auto& child : key->subkeys)
            names << child->name;
    return names;
}

LONG FxRegistry::SetValue(const QString& path, const QString& name, const QVariant& value) {
    if (value.type() != QVariant::String && value.type() != QVariant::UInt)
        return ERROR_INVALID_PARAMETER;
    Hive* hive = nullptr;
    Key* key = Find(path, false, &hive);
    if (!key)
        return ERROR_FILE_NOT_FOUND;
    key->values.insert(Lower(name), Key::Entry{name, value});
    hive->changed = true;
    return ERROR_SUCCESS;
}

QVariant FxRegistry::Value(const QString& path, const QString& name) const {
    const Key* key = Find(path, false);
    if (!key)
        return QVariant();
    return key->values.value(Lower(name)).value;
}

LONG FxRegistry::DeleteValue(const QString& path, const QString& name) {
    Hive* hive = nullptr;
    Key* key = Find(path, false, &hive);
    if (!key || !key->values.remove(Lower(name)))
        return ERROR_FILE_NOT_FOUND;
    hive->changed = true;
    return ERROR_SUCCESS;
}

QStringList FxRegistry::ValueNames(const QString& path) const {
    QStringList names;
    if (const Key* key = Find(path, false))
        for (const Key::Entry& entry : key->values)
            names << entry.name;
    return names;
}

LONG FxRegistry::Save() {
    if (!m_open)
        return ERROR_ACCESS_DENIED;
    return m_machine->Store() && m_user->Store() ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}
