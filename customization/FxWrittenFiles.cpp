/*
 * Tells whether a file on disk still holds the text last noted for it, by comparing its size and
 * time first and a SHA-1 digest after. The stamps live in memory, while digests and sources are
 * loaded from the record file on first need and go back to it only through Store. Both maps are
 * keyed by the cleaned absolute path, so relative and absolute spellings of a path share one
 * entry.
 */
#include "FxWrittenFiles.h"
#include "FxSaveFile.h"

#include "FxPrivateRuntimeDir.h"
#include "FxRegularFileQt.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    m_entries.clear();
}

FxWrittenFiles::Stamp FxWrittenFiles::StampOf(const QString& path) {
    const QFileInfo info(path);
    // Anything but an existing file keeps the size of -1, which HoldsLastWritten turns down.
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

void FxWrittenFiles::NoteWritten(const QString& path, const QByteArray& text, const QString& source) {
    const QString key = Key(path);
    // The stamp is taken from the disk here, so the call must come after the text has been
    // written.
    m_stamps[key] = StampOf(path);
    // The record is loaded before the new entry is set, since a later load would put the old
    // digest over it.
    LoadRecord();
    Entry& entry = m_entries[key];
    const QByteArray made = Digest(text);
    const QString from = source.isEmpty() ? key : Key(source);
    if (entry.digest != made || entry.source != from) {
        entry = Entry{made, from};
        m_recordChanged = true;
    }
}

QString FxWrittenFiles::SourceOf(const QString& path) {
    LoadRecord();
    const auto entry = m_entries.find(Key(path));
    return entry == m_entries.end() ? QString() : entry->second.source;
}

bool FxWrittenFiles::HoldsLastWritten(const QString& path) {
    const QString key = Key(path);
    const auto stamp = m_stamps.find(key);
    // Comparing the stamp first spares reading and hashing a file that has visibly changed.
    if (stamp == m_stamps.end() || stamp->second.size < 0 || stamp->second.size > kMaxDigestedBytes ||
        !(StampOf(path) == stamp->second))
        return false;
    LoadRecord();
    const auto entry = m_entries.find(key);
    if (entry == m_entries.end())
        return false;
    QFile file(path);
    if (!FxOpenRegularFile(file, QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    return hash.addData(&file) && hash.result().toHex() == entry->second.digest;
}

void FxWrittenFiles::LoadRecord() {
    if (m_recordLoaded)
        return;
    // Set before the read, so a missing or unreadable record is tried once and then counts as
    // empty.
    m_recordLoaded = true;
    QFile file(m_recordFile);
    if (m_recordFile.isEmpty() || !FxOpenRegularFile(file, QIODevice::ReadOnly) ||
        file.size() > kMaxRecordBytes)
        return;
    // One line per file: the digest, a blank, the absolute path. The source follows the digest
    // after a colon, in hexadecimal UTF-8, so that no character of a path can end it; a record of
    // an earlier version has none.
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& line : lines) {
        // The line "ab12:2f61 /b" gives blank 9, colon 4, digest "ab12", source "/a" and path
        // "/b". The first blank decides, so a path may itself hold blanks. The empty piece after
        // the last line end has no blank and is passed over.
        const int blank = line.indexOf(' ');
        if (blank <= 0)
            continue;
        const QByteArray head = line.left(blank);
        const int colon = head.indexOf(':');
        Entry& entry = m_entries[QString::fromUtf8(line.mid(blank + 1))];
        entry.digest = colon < 0 ? head : head.left(colon);
        entry.source = colon < 0 ? QString() : QString::fromUtf8(QByteArray::fromHex(head.mid(colon + 1)));
    }
}

bool FxWrittenFiles::Store() {
    if (!m_recordChanged || m_recordFile.isEmpty())
        return true;
    QByteArray text;
    for (const auto& entry : m_entries) {
        // A line end in a path would break the rule of one line per file, so such an entry is not
        // stored.
        if (entry.first.contains(QLatin1Char('\n')))
            continue;
        text += entry.second.digest;
        if (!entry.second.source.isEmpty())
            text += ':' + entry.second.source.toUtf8().toHex();
        text += ' ' + entry.first.toUtf8() + '\n';
    }
    if (!QDir().mkpath(QFileInfo(m_recordFile).absolutePath()))
        return false;
    FxSaveFile file(m_recordFile);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    FxKeepPrivate(file);
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    // Cleared only after the commit, so the next call tries again after a Store that failed.
    m_recordChanged = false;
    return true;
}
