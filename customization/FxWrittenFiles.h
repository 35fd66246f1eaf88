// What the program knows of the customization files it read and wrote: the size and time of each
// when it was read or last written in this session, and, kept in a small file across sessions, a
// digest of the text it last wrote (or found already there) in each, with the file that text was
// made from. A file that is still as it was read and holds that text needs no new text while the
// model has not changed since; a file that the record does not know as made from a source is no
// file the program may write that source's customization over.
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
    // Notes the file as holding text that the program wrote or found there, made from the
    // customization read from source (the file itself when empty).
    void NoteWritten(const QString& path, const QByteArray& text, const QString& source = QString());
    // The file whose customization the program last wrote to path, by its absolute path; empty
    // when the record knows of none (the program never wrote there, or wrote there before it kept
    // sources).
    QString SourceOf(const QString& path);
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
    struct Entry {
        QByteArray digest;
        QString source;
    };
    // The digest of the text last written to each file and its source, by its absolute path.
    std::map<QString, Entry> m_entries;
    bool m_recordLoaded = false;
    bool m_recordChanged = false;
};
