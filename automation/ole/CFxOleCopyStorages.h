// The storages of drawings copied to the clipboard. The "Embed Source" data of a
// copy carries a 4-byte token, not the storage's address: an address does not fit
// in 4 bytes in a 64-bit process and would be trusted blindly when read back. The
// clipboard converter looks the token up here, so data that names no live copy
// hands out nothing. Only the latest copy stays alive: a new copy releases the
// storage of the one before it.
#pragma once

#include <QByteArray>

class IStorage;

class CFxOleCopyStorages {
public:
    // Takes over the caller's reference to the storage, releases the storages of
    // earlier copies and returns the token that names it.
    static QByteArray Keep(IStorage* storage);
    // The live storage that the token names, without a reference; null otherwise.
    static IStorage* Find(const QByteArray& token);
    // Releases every kept storage.
    static void ReleaseAll();
};
