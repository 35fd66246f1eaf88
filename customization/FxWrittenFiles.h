// What the program knows of the customization files it read and wrote: the size and time of each
// when it was read or last written in this session, and, kept in a small file across sessions, a
// digest of the text it last wrote (or found already there) in each. A file that is still as it
// was read and holds that text needs no new text while the model has not changed since.
#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <utility>

class FxWrittenFiles {
public:
    // The digests are kept in recordFile; an empty name keeps them for this session only.
    explicit FxWrittenFiles(QString recordFile = QString()) : m_recordFile(std::move(recordFile)) {}

    void SetRecordFile(const QString& recordFile);
    // Notes the size and time of the file as it is read now.
    void NoteRead(const QString& path);
    // Notes the file as holding text that the program wrote or found there.
    void NoteWritten(const QString& path, const QByteArray& text);
    // Whether the file is as it was when read or last written, and holds the text the program
    // last wrote there.
    bool HoldsLastWritten(const QString& path);
    // Writes the digests to the record file, when they changed; false when it cannot be written.
    bool Store();

    // The digest the record keeps of a file's text.
    static QByteArray Digest(const QByteArray& text);

private:
    struct Stamp {
        qint64 size = -1;
        qint64 modified = -1;
        bool operator==(const Stamp& other) const { return size == other.size && modified == other.modified; }
    };
    static Stamp StampOf(const QString& path);
    void LoadRecord();

    QString m_recordFile;
    std::map<QString, Stamp> m_stamps;
    // The digest of the text last written to each file, by its absolute path.
    std::map<QString, QByteArray> m_digests;
    bool m_recordLoaded = false;
    bool m_recordChanged = false;
};
