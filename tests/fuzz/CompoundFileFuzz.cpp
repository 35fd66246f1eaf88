// libFuzzer target for the compound-file reader and writer: the input is
// opened as a storage in global memory; every stream is read, then a stream
// is added and the file written again, and what was read must read the same
// from the new file.
#include "FxGlobalMemory.h"
#include "FxOleAuto.h"
#include "FxStorage.h"

#include <QChar>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr DWORD kOpenMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kReadMode = STGM_READ | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kCreateMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

using Contents = std::map<std::u16string, std::vector<char>>;

// Element names compare without regard to case.
std::u16string Key(const OLECHAR* name) {
    std::u16string key;
    for (; *name; ++name)
        key.push_back(QChar::toUpper(*name));
    return key;
}

// The streams of the root storage that open by name, with their bytes; false
// when two names are the same to the storage (a damaged file), which leaves
// it open which one a name finds.
bool ReadStreams(IStorage* root, Contents& contents) {
    bool unique = true;
    IEnumSTATSTG* elements = nullptr;
    if (FAILED(root->EnumElements(0, nullptr, 0, &elements)))
        return false;
    STATSTG stat;
    while (elements->Next(1, &stat, nullptr) == S_OK) {
        const std::u16string key = Key(stat.pwcsName);
        unique = unique && !contents.count(key);
        IStream* stream = nullptr;
        STATSTG opened;
        if (stat.type == STGTY_STREAM &&
            root->OpenStream(stat.pwcsName, nullptr, kReadMode, 0, &stream) == S_OK &&
            stream->Stat(&opened, STATFLAG_NONAME) == S_OK) {
            std::vector<char> bytes(opened.cbSize.QuadPart);
            ULONG read = 0;
            if (stream->Read(bytes.data(), ULONG(bytes.size()), &read) != S_OK || read != bytes.size())
                __builtin_trap();
            contents[key] = bytes;
        }
        if (stream)
            stream->Release();
        CoTaskMemFree(stat.pwcsName);
    }
    elements->Release();
    return unique;
}

HGLOBAL Block(const uint8_t* data, size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, size);
    if (size)
        std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
    return block;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ILockBytes* bytes = nullptr;
    if (FAILED(CreateILockBytesOnHGlobal(Block(data, size), TRUE, &bytes)))
        return 0;
    IStorage* root = nullptr;
    if (SUCCEEDED(StgOpenStorageOnILockBytes(bytes, nullptr, kOpenMode, nullptr, 0, &root))) {
        Contents before;
        const bool unique = ReadStreams(root, before);
        IStream* added = nullptr;
        if (root->CreateStream(u"FuzzAdded", kCreateMode, 0, 0, &added) == S_OK) {
            ULONG written = 0;
            added->Write("added", 5, &written);
            added->Release();
            before[u"FUZZADDED"] = {'a', 'd', 'd', 'e', 'd'};
        }
        if (root->Commit(STGC_DEFAULT) == S_OK) {
            HGLOBAL block = nullptr;
            GetHGlobalFromILockBytes(bytes, &block);
            ILockBytes* copy = nullptr;
            IStorage* again = nullptr;
            const std::vector<char> file(static_cast<const char*>(GlobalLock(block)),
                                         static_cast<const char*>(GlobalLock(block)) + GlobalSize(block));
            GlobalUnlock(block);
            GlobalUnlock(block);
            CreateILockBytesOnHGlobal(Block(reinterpret_cast<const uint8_t*>(file.data()), file.size()), TRUE,
                                      &copy);
            // What this program writes it must read, with the same streams.
            if (FAILED(StgOpenStorageOnILockBytes(copy, nullptr, kReadMode, nullptr, 0, &again)))
                __builtin_trap();
            Contents after;
            if (ReadStreams(again, after) && unique && after != before)
                __builtin_trap();
            again->Release();
            copy->Release();
        }
        root->Release();
    }
    bytes->Release();
    return 0;
}
