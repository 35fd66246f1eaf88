/*
 * Keeps copied storages in one process-wide map from token to storage, where each entry owns one
 * reference until ReleaseAll drops it.
 */
#include "CFxOleCopyStorages.h"

#include "FxStorage.h"

#include <QtEndian>

#include <cstdint>
#include <map>

namespace {

struct CopyStorages {
    std::map<std::uint32_t, IStorage*> live;
    std::uint32_t lastToken = 0;
};

CopyStorages& Storages() {
    static CopyStorages storages;
    return storages;
}

} // namespace

QByteArray CFxOleCopyStorages::Keep(IStorage* storage) {
    ReleaseAll();
    CopyStorages& storages = Storages();
    // Tokens are never reused, so data of an earlier copy never names a later one.
    const std::uint32_t token = ++storages.lastToken;
    // A null storage still ends the earlier copy and uses up a token, but Find answers null for
    // it.
    if (storage)
        storages.live[token] = storage;
    QByteArray bytes(4, '\0');
    // The byte order is fixed to match Find: token 1 is stored as 01 00 00 00.
    qToLittleEndian(token, bytes.data());
    return bytes;
}

IStorage* CFxOleCopyStorages::Find(const QByteArray& token) {
    if (token.size() != 4)
        return nullptr;
    const CopyStorages& storages = Storages();
    const auto it = storages.live.find(qFromLittleEndian<std::uint32_t>(token.constData()));
    return it == storages.live.end() ? nullptr : it->second;
}

void CFxOleCopyStorages::ReleaseAll() {
    std::map<std::uint32_t, IStorage*> released;
    // The map is emptied before the first Release, so code run by a release cannot find a storage
    // that is going away.
    released.swap(Storages().live);
    for (auto& entry : released)
        entry.second->Release();
}
