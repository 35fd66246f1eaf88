#include "FxWrittenFiles.h"

#include "FxPrivateRuntimeDir.h"
#include "FxRegularFileQt.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The record lists a few files; anything much larger is not one.
const qint64 kMaxRecordBytes = 1024 * 1024;
// A customization file larger than this is never read: its digest need not be taken either.
const qint64 kMaxDigestedBytes = 64 * 1024 * 1024;

QString Key(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

void FxWrittenFiles::SetRecordFile(const QString& recordFile) {
    if (recordFile == m_recordFile)
        return;
    m_recordFile = recordFile;
    m_recordLoaded = false;
    m_digests.clear();
}

FxWrittenFiles::Stamp FxWrittenFiles::StampOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return Stamp();
    return Stamp{info.size(), info.lastModified().toMSecsSinceEpoch()};
}

QByteArray FxWrittenFiles::Digest(const QByteArray& text) {
    return QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex();
}

void FxWrittenFiles::NoteRead(const QString& path) {
    m_stamps[Key(path)] = StampOf(path);
}

void FxWrittenFiles::NoteWritten(const QString& path, const QByteArray& text) {
    const QString key = Key(path);
    m_stamps[key] = StampOf(path);
    LoadRecord();
    QByteArray& digest = m_digests[key];
    const QByteArray made = Digest(text);
    if (digest != made) {
        digest = made;
        m_recordChanged = true;
    }
}

bool FxWrittenFiles::HoldsLastWritten(const QString& path) {
    const QString key = Key(path);
    const auto stamp = m_stamps.find(key);
    if (stamp == m_stamps.end() || stamp->second.size < 0 || stamp->second.size > kMaxDigestedBytes ||
        !(StampOf(path) == stamp->second))
        return false;
    LoadRecord();
    const auto digest = m_digests.find(key);
    if (digest == m_digests.end())
        return false;
    QFile file(path);
    if (!FxOpenRegularFile(file, QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    return hash.addData(&file) && hash.result().toHex() == digest->second;
}

void FxWrittenFiles::LoadRecord() {
    if (m_recordLoaded)
        return;
    m_recordLoaded = true;
    QFile file(m_recordFile);
    if (m_recordFile.isEmpty() || !FxOpenRegularFile(file, QIODevice::ReadOnly) ||
        file.size() > kMaxRecordBytes)
        return;
    // One line per file: the digest, a blank, the absolute path.
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const int blank = line.indexOf(' ');
        if (blank > 0)
            m_digests[QString::fromUtf8(line.mid(blank + 1))] = line.left(blank);
    }
}

bool FxWrittenFiles::Store() {
    if (!m_recordChanged || m_recordFile.isEmpty())
        return true;
    QByteArray text;
    for (const auto& entry : m_digests) {
        if (!entry.first.contains(QLatin1Char('\n')))
            text += entry.second + ' ' + entry.first.toUtf8() + '\n';
    }
    if (!QDir().mkpath(QFileInfo(m_recordFile).absolutePath()))
        return false;
    QSaveFile file(m_recordFile);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    FxKeepPrivate(file);
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    m_recordChanged = false;
    return true;
}
