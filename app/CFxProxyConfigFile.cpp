/*
 * Stores a proxy as a small XML file and reads it back. Read starts from no proxy and lets each
 * element it finds overwrite one field, so a damaged file still gives what could be parsed, with
 * the fault reported beside it. The user name passes through the cipher and Base64 in both
 * directions under the key from CipherKey. Write commits the file only after the whole text has
 * gone through the stream without an error.
 */
#include "CFxProxyConfigFile.h"
#include "FxSaveFile.h"

#include "CFxCryptLib.h"
#include "FxPrivateRuntimeDir.h"
#include "FxRegularFileQt.h"

#include <QDomDocument>

#include "FxXmlDocument.h"
#include <QFile>
#include <QTextStream>

namespace {

// Reads at most this much: a proxy file is a few hundred bytes.
constexpr qint64 MaxFileSize = 64 * 1024;

const char* const CommentLines[] = {
    "  <!-- type = 0 - Proxy is determined based on the application proxy set using setApplicationProxy() "
    "-->",
    "  <!-- type = 1 - Socks5 proxying is used -->",
    "  <!-- type = 2 - No proxying is used -->",
    "  <!-- type = 3 - HTTP transparent proxying is used -->",
    "  <!-- type = 4 - Proxying for HTTP requests only -->",
    "  <!-- type = 5 - Proxying for FTP requests only -->",
};

// A stored secret: Base64 of the cipher text. One that does not decipher is taken as it stands.
QString Decipher(const QString& stored) {
    QByteArray plain;
    const QByteArray cipher = QByteArray::fromBase64(stored.toLatin1());
    if (!GetCFxCryptLib()->Decrypt(CFxProxyConfigFile::CipherKey(), cipher, &plain))
        return stored;
    // The text ends at the first NUL byte, if there is one: five bytes of bob and two NULs give
    // bob.
    const int zero = plain.indexOf('\0');
    return QString::fromUtf8(zero >= 0 ? plain.left(zero) : plain);
}

} // namespace

QByteArray CFxProxyConfigFile::CipherKey() {
    return QByteArrayLiteral("{6E1F3A52-9C4B-4D27-B8E0-3F5A7C2D1B94}");
}

bool CFxProxyConfigFile::ReadElementText(const QDomDocument& document, const QString& tag, QString& text) {
    // Asking an empty list for item 0 gives a null node, so a missing tag needs no test of its
    // own.
    const QDomNode element = document.elementsByTagName(tag).item(0);
    if (element.isNull() || !element.hasChildNodes())
        return false;
    text = element.firstChild().nodeValue();
    return true;
}

bool CFxProxyConfigFile::Read(const QString& path, QNetworkProxy& proxy, QString* damage) {
    QFile file(path);
    // On this failure neither proxy nor damage is touched.
    if (!FxOpenRegularFile(file, QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // Reset first, so that a field missing from the file does not keep the caller's earlier value.
    proxy = QNetworkProxy(QNetworkProxy::NoProxy);
    // A file nested past the cap reads as an empty document (no proxy); a malformed one gives
    // what was parsed before its fault.
    QDomDocument document;
    // One byte more than the cap is asked for, because that byte alone tells a file of exactly
    // 65536 bytes from a larger one.
    QByteArray content = file.read(MaxFileSize + 1);
    QString fault;
    if (content.size() > MaxFileSize) {
        content.truncate(MaxFileSize);
        fault = QStringLiteral("it is larger than %1 bytes").arg(MaxFileSize);
    }
    QString message;
    int line = 0;
    int column = 0;
    // The checks run in order and the parser comes last, so empty, NUL-holding or too deeply
    // nested content never reaches it. A file cut at the cap is still parsed, since setContent is
    // called before fault is tested, and its size fault is kept over the parser's message.
    if (content.trimmed().isEmpty())
        fault = QStringLiteral("it is empty");
    else if (content.contains('\0'))
        fault = QStringLiteral("it holds NUL bytes from byte %1 on").arg(content.indexOf('\0'));
    else if (FxXmlNestsTooDeep(content))
        fault = QStringLiteral("its elements are nested more than %1 levels deep").arg(kFxMaxXmlDepth);
    else if (!document.setContent(content, &message, &line, &column) && fault.isEmpty())
        fault = QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(message);
    if (damage)
        *damage = fault;

    QString text;
    bool ok = false;
    if (ReadElementText(document, QStringLiteral("type"), text)) {
        const int type = text.toInt(&ok);
        // Only the six known types; anything else keeps no proxy.
        if (ok && type >= QNetworkProxy::DefaultProxy && type <= QNetworkProxy::FtpCachingProxy)
            proxy.setType(static_cast<QNetworkProxy::ProxyType>(type));
    }
    if (ReadElementText(document, QStringLiteral("host"), text))
        proxy.setHostName(text);
    if (ReadElementText(document, QStringLiteral("port"), text)) {
        // Only the low 16 bits of a larger number are kept.
        const qlonglong port = text.toLongLong(&ok);
        // Text that is not a number leaves the port as it was; 65616 is stored as 80.
        if (ok)
            proxy.setPort(static_cast<quint16>(port));
    }
    if (ReadElementText(document, QStringLiteral("user"), text))
        proxy.setUser(Decipher(text));
    if (ReadElementText(document, QStringLiteral("password"), text))
        proxy.setPassword(Decipher(text));
    return true;
}

bool CFxProxyConfigFile::Write(const QString& path, const QNetworkProxy& proxy) {
    FxSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    FxKeepPrivate(file); // the proxy's user and password
    QByteArray user;
    GetCFxCryptLib()->Encrypt(CipherKey(), proxy.user().toUtf8(), &user);

    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << "<proxy_config>\n";
    for (const char* line : CommentLines)
        out << line << '\n';
    out << "  <type>" << int(proxy.type()) << "</type>\n";
    // Escaping keeps a host name with & or < from being read as markup; the parser undoes it on
    // reading.
    out << "  <host>" << proxy.hostName().toHtmlEscaped() << "</host>\n";
    out << "  <port>" << uint(proxy.port()) << "</port>\n";
    out << "  <user>" << QString::fromLatin1(user.toBase64()) << "</user>\n";
    // An element without children makes ReadElementText return false, so Read sets no password
    // from it.
    out << "  <password></password>\n";
    out << "</proxy_config>\n";
    // The stream buffers its text, so it must be flushed before its status is tested and the file
    // committed.
    out.flush();
    return out.status() == QTextStream::Ok && file.commit();
}
