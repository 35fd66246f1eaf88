// The kernel's crypt object: enciphers short secrets (such as a stored proxy
// user name) under a key. Decrypt inverts Encrypt under the same key and
// reports false for data that was not enciphered under it.
#pragma once

#include <QByteArray>

class CFxCryptLib {
public:
    virtual ~CFxCryptLib() = default;
    virtual bool Encrypt(const QByteArray& key, const QByteArray& data, QByteArray* output);
    virtual bool Decrypt(const QByteArray& key, const QByteArray& data, QByteArray* output);
};

// The process's crypt object.
CFxCryptLib* GetCFxCryptLib();
