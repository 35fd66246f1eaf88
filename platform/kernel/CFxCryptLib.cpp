/*
 * Enciphers and deciphers byte arrays under a key. XOR with the same keystream undoes itself, so
 * Encrypt and Decrypt share the helpers, and Decrypt recreates the stream from the nonce stored in
 * front. When either returns false, the output is untouched.
 */
#include "CFxCryptLib.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

// Layout of a cipher text: a random nonce, the data XOR-ed with a SHA-256
// keystream drawn from key and nonce, then a truncated HMAC over nonce and
// cipher text so that data under another key, or damaged data, is refused.
namespace {

constexpr int NonceSize = 16;
constexpr int TagSize = 16;

// Joins 32-byte SHA-256 blocks until the length is covered, then cuts the excess: 40 bytes take
// two blocks, 64 bytes cut to 40.
QByteArray Keystream(const QByteArray& key, const QByteArray& nonce, int length) {
    QByteArray stream;
    stream.reserve(length + 32);
    for (quint32 block = 0; stream.size() < length; ++block) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(key);
        hash.addData(nonce);
        // The shifts fix the counter's byte order on every platform; another order would make
        // existing cipher texts unreadable.
        const char counter[4] = {char(block >> 24), char(block >> 16), char(block >> 8), char(block)};
        hash.addData(counter, 4);
        stream += hash.result();
    }
    stream.truncate(length);
    return stream;
}

// The stream must be at least as long as the data.
QByteArray XorWith(QByteArray data, const QByteArray& stream) {
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(data[i] ^ stream[i]);
    return data;
}

QByteArray Tag(const QByteArray& key, const QByteArray& nonceAndCipher) {
    return QMessageAuthenticationCode::hash(nonceAndCipher, key, QCryptographicHash::Sha256).left(TagSize);
}

} // namespace

bool CFxCryptLib::Encrypt(const QByteArray& key, const QByteArray& data, QByteArray* output) {
    if (!output)
        return false;
    QByteArray nonce(NonceSize, '\0');
    // The range is counted in 32-bit words: 16 / 4 = 4 fill the nonce.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(nonce.data()), NonceSize / 4);
    QByteArray result = nonce + XorWith(data, Keystream(key, nonce, data.size()));
    result += Tag(key, result);
    *output = result;
    return true;
}

bool CFxCryptLib::Decrypt(const QByteArray& key, const QByteArray& data, QByteArray* output) {
    // Empty data enciphers to 16 + 16 = 32 bytes, so anything shorter cannot be a cipher text.
    if (!output || data.size() < NonceSize + TagSize)
        return false;
    const QByteArray body = data.left(data.size() - TagSize);
    // The tag is compared before deciphering, since XOR alone would turn a wrong key into garbage
    // without noticing.
    if (Tag(key, body) != data.right(TagSize))
        return false;
    const QByteArray nonce = body.left(NonceSize);
    const QByteArray cipher = body.mid(NonceSize);
    *output = XorWith(cipher, Keystream(key, nonce, cipher.size()));
    return true;
}

CFxCryptLib* GetCFxCryptLib() {
    static CFxCryptLib cryptLib;
    return &cryptLib;
}
