// A stream of a compound file: its bytes live in the file's tree in memory.
#pragma once

#include "FxUnknownImpl.h"
#include "FxDocfile.h"

// Gives callers an IStream over a shared node, with a position and access mode of its own. Several
// objects may refer to one node, so a size or byte changed through one shows in the others.
// Changes stay in memory until Commit or destruction settles the docfile.
class FxStreamImpl final : public FxUnknownImpl<IStream, ISequentialStream> {
public:
    FxStreamImpl(std::shared_ptr<FxDocfile> docfile, std::shared_ptr<FxStorageNode> node, DWORD mode);
    FxStreamImpl(const FxStreamImpl&) = delete;
    FxStreamImpl& operator=(const FxStreamImpl&) = delete;

    HRESULT Read(void* buffer, ULONG bytes, ULONG* read) override;
    HRESULT Write(const void* buffer, ULONG bytes, ULONG* written) override;
    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
    HRESULT SetSize(ULARGE_INTEGER newSize) override;
    HRESULT CopyTo(IStream* target, ULARGE_INTEGER bytes, ULARGE_INTEGER* read,
                   ULARGE_INTEGER* written) override;
    HRESULT Commit(DWORD commitFlags) override;
    HRESULT Revert() override;
    HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER bytes, DWORD lockType) override;
    HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER bytes, DWORD lockType) override;
    HRESULT Stat(STATSTG* stat, DWORD statFlag) override;
    HRESULT Clone(IStream** copy) override;

private:
    // Private, so outside code can neither delete a stream nor place one on the stack.
    ~FxStreamImpl();
    bool Writable() const;
    HRESULT Resize(ULONGLONG size);

    std::shared_ptr<FxDocfile> m_docfile;
    // Shared ownership keeps the node alive while a stream still uses it.
    std::shared_ptr<FxStorageNode> m_node;
    DWORD m_mode;
    ULONGLONG m_position = 0;
    // Set by a successful Write or size change, cleared only by a successful Commit.
    bool m_wrote = false;
};
