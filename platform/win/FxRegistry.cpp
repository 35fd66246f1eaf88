/*
 * Keeps a registry as three trees of keys in memory, each read from and written to its own JSON
 * file. The constructor settles the folder, takes the lock unless the session is read-only, then
 * loads the hives; a step that fails leaves the session closed, and Find then gives null for every
 * path. The key and value calls go through Find, which turns a path into a key and its hive; a
 * call that changes something marks that hive, and Save writes the marked ones. Values stay in
 * memory as raw bytes, converted for the typed calls and for JSON.
 */
#include "FxRegistry.h"
#include "FxSaveFile.h"
#include "FxLockFile.h"
#include "FxOwnFiles.h"

#include "FxPrivateRuntimeDir.h"
#include "FxRegularFileQt.h"
#include "FxSettingsFolder.h"
#include "FxSettingsSourcesQt.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>
#include <mutex>

#include <sys/stat.h>

namespace {

// Guards g_folder alone; no code here holds it together with g_failureMutex, so the two have no
// order to keep.
std::mutex g_folderMutex;
QString g_folder;
std::mutex g_failureMutex;
QString g_lastFailure;

// Hive files are small; a larger file is not a hive of ours.
constexpr qint64 kMaxHiveBytes = 64 << 20;
// Counts the key names below a hive's root. Find and FromJson apply the same limit, so a tree that
// a session could build can be read back; it also bounds their recursion and that of ToJson.
constexpr int kMaxDepth = 64;

QString Lower(const QString& name) {
    return name.toLower();
}

// Why the registry's lock could not be taken, in a sentence that names its lock file.
QString LockRefusal(FxLockResult taken, const FxLockFile& lock, const QString& folder,
                    const QString& lockFile) {
    const QString what = QStringLiteral("the registry in ") + QDir::toNativeSeparators(folder);
    switch (taken) {
    case FxLockResult::kNotRegular:
        return QFile::decodeName(
            FxOddLockFileText(QFile::encodeName(what).toStdString(), lock.OddName()).c_str());
    case FxLockResult::kHeld:
        // The arg call with several texts fills all places in one pass, so a "%2" inside a folder
        // name is not taken for a place.
        return QStringLiteral("Cannot write %1: another session holds its lock file %2.")
            .arg(what, QDir::toNativeSeparators(lockFile));
    default:
        return QStringLiteral("Cannot write %1: its lock file %2 cannot be made (%3).")
            .arg(what, QDir::toNativeSeparators(lockFile),
                 QString::fromLocal8Bit(std::strerror(lock.SystemError())));
    }
}

// How the hive files write each type: readable text and numbers where the type
// has them, Base64 of the bytes for the rest.
enum class StoredForm { kText, kTextList, kNumber32, kNumber32BigEndian, kNumber64, kBytes };

// One row ties a registry type to its name and form in the hive files; renaming a row would make
// Load refuse files that hold the old name.
struct StoredType {
    DWORD type;
    const char* name;
    StoredForm form;
};

// The constructor picks these by position (machine, user, users), so another order would swap the
// hives' files.
const char* const kHiveFiles[] = {"HKEY_LOCAL_MACHINE.json", "HKEY_CURRENT_USER.json", "HKEY_USERS.json"};

const StoredType kStoredTypes[] = {
    {REG_NONE, "none", StoredForm::kBytes},
    {REG_SZ, "sz", StoredForm::kText},
    {REG_EXPAND_SZ, "expand_sz", StoredForm::kText},
    {REG_BINARY, "binary", StoredForm::kBytes},
    {REG_DWORD, "dword", StoredForm::kNumber32},
    {REG_DWORD_BIG_ENDIAN, "dword_big_endian", StoredForm::kNumber32BigEndian},
    {REG_MULTI_SZ, "multi_sz", StoredForm::kTextList},
    {REG_QWORD, "qword", StoredForm::kNumber64},
};

// Null for a type without a row, such as 6; EntryToJson then writes the type's number and Base64.
const StoredType* StoredTypeOf(DWORD type) {
    for (const StoredType& stored : kStoredTypes)
        if (stored.type == type)
            return &stored;
    return nullptr;
}

const StoredType* StoredTypeNamed(const QString& name) {
    for (const StoredType& stored : kStoredTypes)
        if (name == QLatin1String(stored.name))
            return &stored;
    return nullptr;
}

// "ab" gives 61 00 62 00 00 00 on a little-endian machine; an empty text is just the two zero
// bytes.
QByteArray TextBytes(const QString& text) {
    QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    bytes.append(2, '\0');
    return bytes;
}

// The strings of UTF-16 data, each ended by a zero; a last string without one counts too.
QStringList TextsOf(const QByteArray& data) {
    QStringList texts;
    const auto* units = reinterpret_cast<const char16_t*>(data.constData());
    const int count = data.size() / 2;
    int start = 0;
    // The pass at i == count closes a last string without a zero: the units a, 0, b give "a" and
    // "b".
    for (int i = 0; i <= count; ++i) {
        if (i == count || units[i] == 0) {
            // An empty string counts only where a zero ended it: a, 0 gives just "a", while a, 0,
            // 0 gives "a" and an empty one.
            if (i > start || i < count)
                texts << QString::fromUtf16(units + start, i - start);
            start = i + 1;
        }
    }
    return texts;
}

// Text after the first zero is left out; EntryToJson notices the loss by comparing bytes, while
// Value hands out the shortened text.
QString TextOf(const QByteArray& data) {
    const QStringList texts = TextsOf(data);
    return texts.isEmpty() ? QString() : texts.first();
}

QByteArray TextListBytes(const QStringList& texts) {
    QByteArray bytes;
    for (const QString& text : texts)
        bytes += TextBytes(text);
    bytes.append(2, '\0');
    return bytes;
}

// Byte i of the value, counted from the lowest, goes to place i or, big-endian, to size - 1 - i:
// 0x01020304 gives 04 03 02 01 or 01 02 03 04.
QByteArray NumberBytes(quint64 value, int size, bool bigEndian) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[bigEndian ? size - 1 - i : i] = char((value >> (8 * i)) & 0xFF);
    return bytes;
}

// Bytes after the first size ones do not count.
quint64 NumberOf(const QByteArray& data, int size, bool bigEndian) {
    quint64 value = 0;
    for (int i = 0; i < size && i < data.size(); ++i)
        value |= quint64(uchar(data[bigEndian ? size - 1 - i : i])) << (8 * i);
    return value;
}

} // namespace

// One key with its values and, through subkeys, the whole tree below it. The maps go by lower-case
// names while the names inside keep the case they were given, so lists come out ordered by
// lower-case name.
struct FxRegistry::Key {
    struct Entry {
        QString name;
        DWORD type = REG_NONE;
        QByteArray data;
    };
    QString name;
    QMap<QString, Entry> values;                 // by lower-case name
    // QMap needs values it can copy, which a unique_ptr is not; a copied Key would share its
    // sub-keys with the first.
    QMap<QString, std::shared_ptr<Key>> subkeys; // by lower-case name

    // Data of a known type in its readable form; data that the form would not give back byte
    // for byte (a number of another size, a text without its zero) as Base64 under the type's
    // number.
    static QJsonObject EntryToJson(const Entry& entry) {
        const StoredType* stored = StoredTypeOf(entry.type);
        if (stored) {
            const QJsonObject readable{
                {"name", entry.name}, {"type", stored->name}, {"data", DataToJson(*stored, entry.data)}};
            // The readable form is tried out by reading it back: a REG_DWORD of two bytes, 01 00,
            // would come back as 01 00 00 00, so it is written as type 4 with "AQA=" instead.
            Entry back;
            if (EntryFromJson(readable, back) && back.data == entry.data)
                return readable;
        }
        return QJsonObject{{"name", entry.name},
                           {"type", double(entry.type)},
                           {"data", QString::fromLatin1(entry.data.toBase64())}};
    }

    static QJsonValue DataToJson(const StoredType& stored, const QByteArray& data) {
        switch (stored.form) {
        case StoredForm::kText:
            return TextOf(data);
        case StoredForm::kTextList: {
            QStringList texts = TextsOf(data);
            // The first empty string ends the list (a null QString equals an empty one). Data with
            // an empty string in the middle is cut here, fails EntryToJson's comparison and goes
            // out as Base64.
            const int end = texts.indexOf(QString());
            return QJsonArray::fromStringList(end < 0 ? texts : texts.mid(0, end));
        }
        case StoredForm::kNumber32:
            return double(NumberOf(data, 4, false));
        case StoredForm::kNumber32BigEndian:
            return double(NumberOf(data, 4, true));
        case StoredForm::kNumber64:
            // Written as text, since a double holds whole numbers exactly just up to 2 to the
            // 53rd; 32-bit numbers fit.
            return QString::number(NumberOf(data, 8, false));
        case StoredForm::kBytes:
            break;
        }
        return QString::fromLatin1(data.toBase64());
    }

    static bool EntryFromJson(const QJsonObject& value, Entry& entry) {
        entry.name = value.value("name").toString();
        const QJsonValue typeValue = value.value("type");
        const QJsonValue data = value.value("data");
        // A type given by its number holds its data as Base64.
        if (typeValue.isDouble()) {
            entry.type = DWORD(typeValue.toDouble());
            entry.data = QByteArray::fromBase64(data.toString().toLatin1());
            return true;
        }
        const StoredType* stored = StoredTypeNamed(typeValue.toString());
        // An unknown type name fails the whole hive; passing over the value would drop it from the
        // file at the next Store.
        if (!stored)
            return false;
        entry.type = stored->type;
        switch (stored->form) {
        case StoredForm::kText:
            entry.data = TextBytes(data.toString());
            break;
        case StoredForm::kTextList: {
            QStringList texts;
            for (const QJsonValue& text : data.toArray())
                texts << text.toString();
            entry.data = TextListBytes(texts);
            break;
        }
        case StoredForm::kNumber32:
        case StoredForm::kNumber32BigEndian:
            entry.data =
                NumberBytes(quint64(data.toDouble()), 4, stored->form == StoredForm::kNumber32BigEndian);
            break;
        case StoredForm::kNumber64:
            entry.data = NumberBytes(data.toString().toULongLong(), 8, false);
            break;
        case StoredForm::kBytes:
            entry.data = QByteArray::fromBase64(data.toString().toLatin1());
            break;
        }
        return true;
    }

    QJsonObject ToJson() const {
        QJsonArray valueArray;
        for (const Entry& entry : values)
            valueArray.append(EntryToJson(entry));
        QJsonArray keyArray;
        for (const auto& key : subkeys)
            keyArray.append(key->ToJson());
        return QJsonObject{{"name", name}, {"values", valueArray}, {"keys", keyArray}};
    }

    // Stops at the first bad item and leaves the key half filled; Load then refuses the hive, so
    // the part read is not used. Missing "values" or "keys" read as empty lists, so {} is a valid
    // empty hive.
    bool FromJson(const QJsonObject& object, int depth) {
        if (depth > kMaxDepth)
            return false;
        name = object.value("name").toString();
        for (const QJsonValue& item : object.value("values").toArray()) {
            Entry entry;
            if (!EntryFromJson(item.toObject(), entry))
                return false;
            // Of two values whose names differ only in case, the later one wins.
            values.insert(Lower(entry.name), entry);
        }
        for (const QJsonValue& item : object.value("keys").toArray()) {
            auto key = std::make_shared<Key>();
            // A sub-key without a name is refused: Find skips empty names, so no path could reach
            // it.
            if (!key->FromJson(item.toObject(), depth + 1) || key->name.isEmpty())
                return false;
            subkeys.insert(Lower(key->name), key);
        }
        return true;
    }
};

// A tree, the file behind it and whether the tree was changed since. The constructor sets file
// before Load; the calls that change the tree set changed.
struct FxRegistry::Hive {
    QString file;
    Key root;
    bool changed = false;
    QString refusal; // why Load refused the hive

    // A hive that is damaged or cannot be read is named and left as it is: the session is closed, so
    // that nothing is written over what it holds.
    bool Load() {
        FxNoteSettingsSource(file, FxSettingsSourceKind::kFile, "registry");
        QByteArray bytes;
        const FxFileReadStatus status = FxReadRegularFile(file, kMaxHiveBytes, bytes);
        // No file yet means an empty hive, not a failure; the first Store after a change makes the
        // file.
        if (status == FxFileReadStatus::kMissing)
            return true;
        if (status == FxFileReadStatus::kTooLarge)
            return Refuse(QStringLiteral("is damaged: it is larger than %1 bytes").arg(kMaxHiveBytes));
        if (status != FxFileReadStatus::kRead)
            return Refuse(QStringLiteral("cannot be read (%1)")
                              .arg(FxWhyUnreadable(file, FxSettingsSourceKind::kFile)));
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        if (error.error == QJsonParseError::NoError && document.isObject() &&
            root.FromJson(document.object(), 0))
            return true;
        // Emptiness is asked first, so that the person reads the plain reason whatever the parser
        // reports. The last text is for JSON that parses but is no object or holds something
        // FromJson refuses.
        return Refuse(
            bytes.trimmed().isEmpty() ? QStringLiteral("is damaged: it is empty")
            : error.error != QJsonParseError::NoError
                ? QStringLiteral("is damaged at byte %1: %2").arg(error.offset).arg(error.errorString())
                : QStringLiteral("is damaged: it holds no keys the registry can take"));
    }

    bool Refuse(const QString& what) {
        refusal = QStringLiteral("Registry file %1 %2; it is left as it is, and registry values are "
                                 "neither read nor kept this session.")
                      .arg(QDir::toNativeSeparators(file), what);
        FxSayAboutSettings(refusal.toStdString());
        return false;
    }

    bool Store() {
        // An unchanged hive is left alone, so its file and its line in the fingerprint stay the
        // same.
        if (!changed)
            return true;
        FxRemoveLeftCompanions();
        FxSaveFile output(file);
        if (!output.open(QIODevice::WriteOnly))
            return false;
        // Comes before the write, so that the values go into a file already limited to its owner.
        FxKeepPrivate(output);
        // Compact: an indented hive is mostly blanks, and every start reads the user's hive.
        output.write(QJsonDocument(root.ToJson()).toJson(QJsonDocument::Compact));
        if (!output.commit())
            return false;
        // Reached only after the commit: a hive whose write failed stays marked, and a later Save
        // tries it again.
        changed = false;
        return true;
    }
};

// Counts for sessions opened later; an open one keeps the file paths its constructor built.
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
    return FxSettingsFolder(QStringLiteral("tarvekqt/registry"), false);
}

// Gives one line per hive, such as "HKEY_USERS.json 66:1201 512 900.5" (device:inode, size,
// seconds.nanoseconds), or the name and " -" when stat fails. The nanoseconds are not padded, so
// ".5" is 5 ns: compare the text, do not read it as a number.
QByteArray FxRegistry::HivesFingerprint() {
    const QString folder = StorageFolder();
    QByteArray fingerprint;
    for (const char* name : kHiveFiles) {
        struct stat info {};
        fingerprint += name;
        if (::stat(QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(name)).constData(), &info) ==
            0)
            fingerprint += QByteArray(" ") + QByteArray::number(quint64(info.st_dev)) + ':' +
                           QByteArray::number(quint64(info.st_ino)) + ' ' +
                           QByteArray::number(qint64(info.st_size)) + ' ' +
                           QByteArray::number(qint64(info.st_mtim.tv_sec)) + '.' +
                           QByteArray::number(qint64(info.st_mtim.tv_nsec));
        else
            fingerprint += " -";
        fingerprint += '\n';
    }
    return fingerprint;
}

QString FxRegistry::LastFailure() {
    std::lock_guard<std::mutex> lock(g_failureMutex);
    return g_lastFailure;
}

// Each early return leaves m_open false and the reason in m_failure, so a caller learns of a
// failure through IsOpen.
FxRegistry::FxRegistry(Access access)
    : m_readOnly(access == Access::kReadOnly), m_machine(new Hive), m_user(new Hive), m_users(new Hive) {
    const QString folder = StorageFolder();
    if (folder.isEmpty()) {
        Refuse(QStringLiteral("The registry cannot be kept: %1.").arg(FxSettingsFolderProblem()));
        return;
    }
    const QString why = FxMakeFolderOrSayWhy(folder);
    if (!why.isEmpty()) {
        Refuse(QStringLiteral("The registry's folder cannot be made: %1.").arg(why));
        return;
    }
    if (!m_readOnly) {
        // A lock file that is no regular file refuses the session at once, left as it is.
        const QString lockFile = folder + QStringLiteral("/registry.lock");
        // The lock comes before the hives are read and stays with the session: two writers that
        // read the same file would otherwise each save their own tree, the later one undoing the
        // earlier one's changes.
        m_lock =
            std::make_unique<FxLockFile>(QFile::encodeName(lockFile).toStdString(), FxLockKind::kRegistry);
        m_lock->SetStaleAge(std::chrono::seconds(30));
        const FxLockResult taken = m_lock->TryLock(std::chrono::seconds(10));
        if (taken != FxLockResult::kTaken) {
            Refuse(LockRefusal(taken, *m_lock, folder, lockFile));
            return;
        }
    }
    m_machine->file = folder + QLatin1Char('/') + QLatin1String(kHiveFiles[0]);
    m_user->file = folder + QLatin1Char('/') + QLatin1String(kHiveFiles[1]);
    m_users->file = folder + QLatin1Char('/') + QLatin1String(kHiveFiles[2]);
    // The && stops at the first hive that is refused, so at most one refusal is there for the loop
    // to pass on.
    m_open = m_machine->Load() && m_user->Load() && m_users->Load();
    if (!m_open) {
        for (const Hive* hive : {m_machine.get(), m_user.get(), m_users.get()})
            if (!hive->refusal.isEmpty()) {
                Refuse(hive->refusal);
                break;
            }
        return;
    }
    std::lock_guard<std::mutex> lock(g_failureMutex);
    g_lastFailure.clear();
}

// A session that cannot be opened keeps why, for its caller and the next LastFailure, and says it
// once where the person reads about settings.
void FxRegistry::Refuse(const QString& failure) {
    m_failure = failure;
    FxSayAboutSettings(failure.toStdString());
    std::lock_guard<std::mutex> lock(g_failureMutex);
    g_lastFailure = failure;
}

// Stands here because the header only declares Hive and FxLockFile, and unique_ptr needs the whole
// type to destroy it. Changes that were not saved are dropped.
FxRegistry::~FxRegistry() = default;

// Walks down from the hive's root, one map look-up per name. The pointer stays good until that key
// or one above it is deleted or the session ends. hiveOut is set only on success and lets the
// caller mark the hive it changes.
FxRegistry::Key* FxRegistry::Find(const QString& path, bool create, Hive** hiveOut) const {
    if (!m_open)
        return nullptr;
    // Doubled, leading and trailing backslashes do not count: "HKCU\\A\" is the same as "HKCU\A".
    QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return nullptr;
    const QString root = parts.takeFirst().toUpper();
    Hive* hive = nullptr;
    if (root == QLatin1String("HKEY_CLASSES_ROOT") || root == QLatin1String("HKCR")) {
        hive = m_machine.get();
        // "HKCR\.txt" becomes "Software\Classes\.txt" in the machine hive. The two added names
        // count towards kMaxDepth, which leaves 62 for the path.
        parts = QStringList{"Software", "Classes"} + parts;
    } else if (root == QLatin1String("HKEY_LOCAL_MACHINE") || root == QLatin1String("HKLM")) {
        hive = m_machine.get();
    } else if (root == QLatin1String("HKEY_CURRENT_USER") || root == QLatin1String("HKCU")) {
        hive = m_user.get();
    } else if (root == QLatin1String("HKEY_USERS") || root == QLatin1String("HKU")) {
        hive = m_users.get();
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
            // A new key takes the caller's spelling; one that exists keeps its own. Missing
            // parents are made on the way in the same manner.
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

// A key that exists counts as success and changes nothing. With create set, Find fails for a
// closed session, an unknown root or a path too deep, all reported as a bad parameter.
LONG FxRegistry::CreateKey(const QString& path) {
    return Find(path, true) ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
}

bool FxRegistry::KeyExists(const QString& path) const {
    return Find(path, false) != nullptr;
}

// Splits at the last backslash: in "HKLM\Software\Foo" it is at 13, so the parent is
// "HKLM\Software" and the name "Foo". A path without one is a bare root and is refused. Removing
// the map entry lets go of the whole tree below it.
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

// A missing key gives an empty list, the same as a key without sub-keys; KeyExists tells them
// apart.
QStringList FxRegistry::SubKeys(const QString& path) const {
    QStringList names;
    if (const Key* key = Find(path, false))
        for (const auto& child : key->subkeys)
            names << child->name;
    return names;
}

// The QVariant's own type decides, without conversion: QVariant(5u) is stored as 05 00 00 00,
// while QVariant(5) holds an int and is refused.
LONG FxRegistry::SetValue(const QString& path, const QString& name, const QVariant& value) {
    if (value.type() == QVariant::String)
        return SetRawValue(path, name, REG_SZ, TextBytes(value.toString()));
    if (value.type() == QVariant::UInt)
        return SetRawValue(path, name, REG_DWORD, NumberBytes(value.toUInt(), 4, false));
    return ERROR_INVALID_PARAMETER;
}

// A missing value gives an invalid QVariant too; RawValue tells it from a value of another type.
QVariant FxRegistry::Value(const QString& path, const QString& name) const {
    DWORD type = REG_NONE;
    QByteArray data;
    if (RawValue(path, name, &type, &data) != ERROR_SUCCESS)
        return QVariant();
    if (type == REG_SZ)
        return TextOf(data);
    if (type == REG_DWORD)
        return uint(NumberOf(data, 4, false));
    return QVariant();
}

// The key must exist, so CreateKey comes first. An entry of the same name is replaced whole, with
// its type and spelling, and the hive is marked even when the data is the same.
LONG FxRegistry::SetRawValue(const QString& path, const QString& name, DWORD type, const QByteArray& data) {
    Hive* hive = nullptr;
    Key* key = Find(path, false, &hive);
    if (!key)
        return ERROR_FILE_NOT_FOUND;
    key->values.insert(Lower(name), Key::Entry{name, type, data});
    hive->changed = true;
    return ERROR_SUCCESS;
}

// Either pointer may be null, and with both null this just tests for the value; on failure neither
// target is written.
LONG FxRegistry::RawValue(const QString& path, const QString& name, DWORD* type, QByteArray* data) const {
    const Key* key = Find(path, false);
    if (!key)
        return ERROR_FILE_NOT_FOUND;
    const auto it = key->values.constFind(Lower(name));
    if (it == key->values.constEnd())
        return ERROR_FILE_NOT_FOUND;
    if (type)
        *type = it->type;
    if (data)
        *data = it->data;
    return ERROR_SUCCESS;
}

LONG FxRegistry::DeleteValue(const QString& path, const QString& name) {
    Hive* hive = nullptr;
    Key* key = Find(path, false, &hive);
    // remove gives the number of entries taken out, so 0 means there was no such value and the
    // hive stays unmarked.
    if (!key || !key->values.remove(Lower(name)))
        return ERROR_FILE_NOT_FOUND;
    hive->changed = true;
    return ERROR_SUCCESS;
}

// The key's default value, when set, shows up as an empty name and comes first, as the empty text
// sorts before any other.
QStringList FxRegistry::ValueNames(const QString& path) const {
    QStringList names;
    if (const Key* key = Find(path, false))
        for (const Key::Entry& entry : key->values)
            names << entry.name;
    return names;
}

// The hives are written one after another and the first failure stops the rest, so an earlier hive
// may be on disk already while a later one is not. Those still marked are written by the next Save
// that succeeds.
LONG FxRegistry::Save() {
    if (!m_open || m_readOnly)
        return ERROR_ACCESS_DENIED;
    const bool stored = m_machine->Store() && m_user->Store() && m_users->Store();
    return stored ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}
