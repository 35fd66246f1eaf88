// A drawing's 50 MB content and its 8-byte extent put into a compound file in
// global memory and read back, as an embedded drawing is saved into and loaded
// from its container, against writing and reading the same bytes as a plain
// file, in the same run. Prints the ratio: the storage's share of an embedded
// save and load.
#include "FxBenchTimings.h"
#include "FxGlobalMemory.h"
#include "FxStorage.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <vector>

namespace {

constexpr size_t kContentBytes = 50u * 1024 * 1024;
constexpr DWORD kCreateMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

const std::vector<char>& Content() {
    static const std::vector<char> content = [] {
        std::vector<char> bytes(kContentBytes);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 2654435761u >> 24);
        return bytes;
    }();
    return content;
}

bool PutStream(IStorage* storage, const OLECHAR* name, const char* data, ULONG size) {
    IStream* stream = nullptr;
    if (FAILED(storage->CreateStream(name, kCreateMode, 0, 0, &stream)))
        return false;
    ULARGE_INTEGER length;
    length.QuadPart = size;
    ULONG written = 0;
    const bool ok = SUCCEEDED(stream->SetSize(length)) && SUCCEEDED(stream->Write(data, size, &written)) &&
                    written == size && SUCCEEDED(stream->Commit(STGC_ONLYIFCURRENT));
    stream->Release();
    return ok;
}

// Saves into new global memory and returns a copy of the block, as the container keeps it.
HGLOBAL Save(const std::vector<char>& content) {
    ILockBytes* bytes = nullptr;
    IStorage* storage = nullptr;
    HGLOBAL copy = nullptr;
    if (SUCCEEDED(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes)) &&
        SUCCEEDED(StgCreateDocfileOnILockBytes(bytes, kCreateMode, 0, &storage)) &&
        PutStream(storage, u"Content", content.data(), ULONG(content.size())) &&
        PutStream(storage, u"Extent", "\x10\0\0\0\x20\0\0\0", 8)) {
        HGLOBAL block = nullptr;
        GetHGlobalFromILockBytes(bytes, &block);
        copy = GlobalAlloc(GMEM_FIXED, GlobalSize(block));
        std::memcpy(GlobalLock(copy), GlobalLock(block), GlobalSize(block));
        GlobalUnlock(block);
        GlobalUnlock(copy);
    }
    if (storage)
        storage->Release();
    if (bytes)
        bytes->Release();
    return copy;
}

// Loads the content back from the block; empty on failure.
std::vector<char> Load(HGLOBAL block) {
    std::vector<char> content;
    ILockBytes* bytes = nullptr;
    IStorage* storage = nullptr;
    IStream* stream = nullptr;
    STATSTG stat;
    if (SUCCEEDED(CreateILockBytesOnHGlobal(block, TRUE, &bytes)) &&
        SUCCEEDED(StgOpenStorageOnILockBytes(bytes, nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr,
                                             0, &storage)) &&
        SUCCEEDED(storage->OpenStream(u"Content", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream)) &&
        SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME))) {
        content.resize(stat.cbSize.u.LowPart);
        ULONG read = 0;
        stream->Read(content.data(), ULONG(content.size()), &read);
        content.resize(read);
    }
    if (stream)
        stream->Release();
    if (storage)
        storage->Release();
    if (bytes)
        bytes->Release();
    return content;
}

void BM_Storage(benchmark::State& state) {
    for (auto _ : state) {
        HGLOBAL block = Save(Content());
        if (!block || Load(block) != Content())
            state.SkipWithError("the content came back wrong");
    }
}

void BM_PlainFile(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("content.bin"));
    for (auto _ : state) {
        QFile out(path);
        const std::vector<char>& content = Content();
        bool ok = out.open(QIODevice::WriteOnly) &&
                  out.write(content.data(), qint64(content.size())) == qint64(content.size());
        out.close();
        QFile in(path);
        std::vector<char> back(content.size());
        ok = ok && in.open(QIODevice::ReadOnly) &&
             in.read(back.data(), qint64(back.size())) == qint64(back.size());
        if (!ok || back != content)
            state.SkipWithError("the file came back wrong");
    }
}

BENCHMARK(BM_Storage)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_PlainFile)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    return FxRunBenchmarks(
        argc, argv,
        [](const FxTimingReporter& reporter) {
            reporter.PrintRatio("50 MB through a compound file in memory / a plain file", "BM_Storage",
                                "BM_PlainFile");
        },
        true);
}
