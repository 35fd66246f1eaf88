// Registry access for extensions: delete a value or key, list sub-keys, read a value of any
// common type as a chain, write a string value. Writes go only under HKEY_CURRENT_USER and
// HKEY_CLASSES_ROOT.

#include "CKVTWrapper.h"
#include "FxApiPeriphery.h"
#include "FxRegistryPath.h"

#include <QString>

#include <string>
#include <vector>

namespace {

// Key names are at most 255 characters; the enumeration's buffer leaves room to spare.
constexpr DWORD kKeyNameRoom = 1024;
// A binary chunk of a chain counts its bytes in 16 bits.
constexpr int kMaxChunkBytes = 32767;

// An open key, closed when it leaves scope.
class OpenKey {
public:
    OpenKey(const char16_t* path, REGSAM access) {
        // A null path leaves the three members at their defaults, so get() returns null and
        // callers treat it like a key that failed to open.
        if (!path)
            return;
        HKEY root = nullptr;
        QString subKey;
        SplitRegistryPath(QString::fromUtf16(path), root, subKey);
        const std::u16string sub = subKey.toStdU16String();
        if (RegOpenKeyExW(root, sub.c_str(), 0, access, &m_key) != ERROR_SUCCESS)
            m_key = nullptr;
        // Root and sub-key are kept even when the open fails, because RegDeleteW needs them to
        // delete the key itself: that call takes a parent handle and a path, not the handle of the
        // key.
        m_root = root;
        m_subKey = sub;
    }
    ~OpenKey() {
        if (m_key)
            RegCloseKey(m_key);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    HKEY get() const { return m_key; }
    HKEY root() const { return m_root; }
    const std::u16string& subKey() const { return m_subKey; }

private:
    HKEY m_key = nullptr;
    HKEY m_root = nullptr;
    std::u16string m_subKey;
};

// The UTF-16 strings of the data, each up to its zero; a last one without a zero counts too.
std::vector<std::u16string> TextsOf(const std::vector<BYTE>& data) {
    std::vector<std::u16string> texts;
    // An odd last byte is dropped here: 7 bytes give 3 units. The units a, 0, b come back as "a"
    // and "b", while a, 0, 0 comes back as "a" and an empty string, which RegQueryW takes as the
    // end of a multi-string.
    const size_t count = data.size() / 2;
    std::u16string current;
    bool open = false;
    for (size_t i = 0; i < count; ++i) {
        const char16_t unit = char16_t(data[2 * i] | (data[2 * i + 1] << 8));
        if (unit == 0) {
            texts.push_back(current);
            current.clear();
            open = false;
        } else {
            current.push_back(unit);
            open = true;
        }
    }
    if (open)
        texts.push_back(current);
    return texts;
}

// The caller must make sure that data holds at least size bytes, as nothing is checked here. The
// bytes 78 56 34 12 with size 4 give 0x12345678.
uint64_t LittleEndian(const std::vector<BYTE>& data, size_t size) {
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i)
        value |= uint64_t(data[i]) << (8 * i);
    return value;
}

} // namespace

int CKVTWrapper::RegDeleteA(const char* path, const char* valueName) {
    // The converted arguments are temporaries that live until the end of this statement, so their
    // pointers stay valid for the whole call.
    return RegDeleteW(FxWideArg(path).get(), FxWideArg(valueName).get());
}

// A null valueName deletes the key itself, any other one just that value. Opening the key first
// means that a path that does not open fails before anything is deleted.
int CKVTWrapper::RegDeleteW(const char16_t* path, const char16_t* valueName) {
    ClearError();
    const OpenKey key(path, KEY_ALL_ACCESS);
    if (!key.get())
        return kRtError;
    const LONG status =
        valueName ? RegDeleteValueW(key.get(), valueName) : RegDeleteKeyW(key.root(), key.subKey().c_str());
    return status == ERROR_SUCCESS ? kRtNorm : kRtError;
}

kvt_resbufA* CKVTWrapper::RegEnumKeysA(const char* path, int unused) {
    kvt_resbufW* wide = RegEnumKeysW(FxWideArg(path).get(), unused);
    if (!wide)
        return nullptr;
    // The caller gets the converted chain and owns it; the wide one belongs to this method and is
    // freed here.
    kvt_resbufA* chain = ConvertToA(wide);
    FreeResbufChainW(wide);
    return chain;
}

kvt_resbufW* CKVTWrapper::RegEnumKeysW(const char16_t* path, int) {
    ClearError();
    // NULL answers a key without sub-keys too: a key that cannot be opened says so in ERRNO.
    const OpenKey key(path, KEY_ENUMERATE_SUB_KEYS);
    if (!key.get()) {
        SetErrno(KVT_ERRNO_FAILED);
        return nullptr;
    }
    kvt_resbufW* chain = nullptr;
    for (DWORD index = 0;; ++index) {
        char16_t name[kKeyNameRoom];
        // The call overwrites length with the length of the name it found, so it is set back to
        // the full room on every pass.
        DWORD length = kKeyNameRoom;
        // Running out of sub-keys is the normal way out, but any other failure ends the walk the
        // same way, and the names gathered so far are returned.
        if (RegEnumKeyExW(key.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        if (AppendResbufW(&chain, 5005, name, 0) != 0) {
            FreeResbufChainW(chain);
            SetErrno(KVT_ERRNO_NO_MEMORY);
            return nullptr;
        }
    }
    ClearError();
    return chain;
}

kvt_resbufA* CKVTWrapper::RegQueryA(const char* path, const char* valueName) {
    kvt_resbufW* wide = RegQueryW(FxWideArg(path).get(), FxWideArg(valueName).get());
    if (!wide)
        return nullptr;
    kvt_resbufA* chain = ConvertToA(wide);
    FreeResbufChainW(wide);
    return chain;
}

kvt_resbufW* CKVTWrapper::RegQueryW(const char16_t* path, const char16_t* valueName) {
    ClearError();
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    {
        // The inner block closes the key before the chain is built; from there on the method works
        // on its own copy of the data.
        const OpenKey key(path, KEY_READ);
        DWORD size = 0;
        if (!key.get() ||
            RegQueryValueExW(key.get(), valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            return nullptr;
        // The first query yields just the size. The second may report fewer bytes, so the buffer
        // is cut to what was really read; a value that grew in between fails the second query and
        // gives null.
        data.resize(size);
        if (RegQueryValueExW(key.get(), valueName, nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
            return nullptr;
        data.resize(size);
    }
    kvt_resbufW* chain = nullptr;
    // The chain starts with a 5003 item holding the registry type, so a caller can tell a
    // REG_QWORD, which arrives as text, from a REG_SZ.
    const int32_t typeCode = int32_t(type);
    bool made = AppendResbufW(&chain, 5003, &typeCode, 0) == 0;
    switch (type) {
    case REG_NONE:
    case REG_BINARY:
        made = made && data.size() <= size_t(kMaxChunkBytes) &&
               AppendResbufW(&chain, 5022, data.data(), int(data.size())) == 0;
        break;
    case REG_SZ:
    case REG_EXPAND_SZ: {
        const std::vector<std::u16string> texts = TextsOf(data);
        // Text after the first zero is ignored, and a value without data yields an empty string
        // rather than a failure.
        const std::u16string text = texts.empty() ? std::u16string() : texts.front();
        made = made && AppendResbufW(&chain, 5005, text.c_str(), 0) == 0;
        break;
    }
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN: {
        if (data.size() < 4) {
            made = false;
            break;
        }
        // The bytes 12 34 56 78 are read here as 0x78563412; for the big-endian type the swap
        // below turns that into 0x12345678.
        uint32_t value = uint32_t(LittleEndian(data, 4));
        // The big-endian type holds its bytes the other way round: swapped to its value.
        if (type == REG_DWORD_BIG_ENDIAN)
            value = (value >> 24) | ((value >> 8) & 0xFF00) | ((value << 8) & 0xFF0000) | (value << 24);
        const int32_t number = int32_t(value);
        made = made && AppendResbufW(&chain, 5010, &number, 0) == 0;
        break;
    }
    case REG_MULTI_SZ:
        for (const std::u16string& text : TextsOf(data)) {
            // An empty string marks the end of the list, so a value holding none gives a chain
            // with the type item alone.
            if (text.empty() || !made)
                break;
            made = AppendResbufW(&chain, 5005, text.c_str(), 0) == 0;
        }
        break;
    case REG_QWORD: {
        if (data.size() < 8) {
            made = false;
            break;
        }
        // The 64-bit number goes out as signed decimal text: eight bytes of FF become "-1".
        const std::u16string text = QString::number(qint64(LittleEndian(data, 8))).toStdU16String();
        made = made && AppendResbufW(&chain, 5005, text.c_str(), 0) == 0;
        break;
    }
    default:
        made = false;
        break;
    }
    ClearError();
    // A chain that is partly built is never handed out: one failed step frees the items made
    // before it.
    if (!made) {
        FreeResbufChainW(chain);
        return nullptr;
    }
    return chain;
}

int CKVTWrapper::RegSetA(const char* path, const char* valueName, const char* text) {
    return RegSetW(FxWideArg(path).get(), FxWideArg(valueName).get(), FxWideArg(text).get());
}

int CKVTWrapper::RegSetW(const char16_t* path, const char16_t* valueName, const char16_t* text) {
    ClearError();
    HKEY root = nullptr;
    QString subKey;
    // A null path is split as an empty one here, whereas OpenKey stops at null. The root is
    // checked before RegCreateKeyExW, since that call would create a missing key.
    SplitRegistryPath(path ? QString::fromUtf16(path) : QString(), root, subKey);
    if (root == HKEY_LOCAL_MACHINE || root == HKEY_USERS)
        return kRtError;
    const std::u16string sub = subKey.toStdU16String();
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, sub.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return kRtError;
    const std::u16string value = text ? std::u16string(text) : std::u16string();
    // The size is in bytes and includes the closing zero: "ab" gives (2 + 1) * 2 = 6, and a null
    // text is stored as an empty string of 2 bytes.
    const DWORD bytes = DWORD((value.size() + 1) * sizeof(char16_t));
    const LONG status =
        RegSetValueExW(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? kRtNorm : kRtError;
}
