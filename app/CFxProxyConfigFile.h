// The stored proxy settings: a small XML file with the proxy type, host, port
// and the enciphered user name. The password is never written; one found in
// the file is read like the user name.
#pragma once

#include <QNetworkProxy>
#include <QString>

class QDomDocument;

class CFxProxyConfigFile {
public:
    // Reads the proxy; false when the file cannot be opened. A malformed file
    // gives no proxy with whatever fields could still be found, and damage (when
    // given) gets what is wrong with it; it is empty for a file that reads whole.
    static bool Read(const QString& path, QNetworkProxy& proxy, QString* damage = nullptr);
    // Writes the proxy atomically; false when it cannot be written.
    static bool Write(const QString& path, const QNetworkProxy& proxy);

    // Text of the first element of that tag anywhere in the document; false when
    // there is none or it is empty.
    static bool ReadElementText(const QDomDocument& document, const QString& tag, QString& text);
    // The fixed key under which the user name is enciphered.
    static QByteArray CipherKey();
};
