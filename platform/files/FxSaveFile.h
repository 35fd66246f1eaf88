#pragma once
// The writer of whole files for Qt code that writes through a QIODevice (settings, profiles,
// customization files, exported images, the program's own records). It is the one writer of whole
// files (FxWholeFile.h) behind a QFile: the target is checked first (a FIFO, a device, a socket or
// a folder, one another session holds open for editing, one in a folder the user may not write,
// one whose lock file is no regular file is refused before anything is made, and is left as it
// is), the bytes go to a companion of a free name beside it, every write is checked as it is made,
// and commit() flushes the companion and renames it over the target only when all of it reached
// the disk. A full disk is a failure naming the file ("Cannot write keep.png: the disk is full."),
// never a success, and the target then keeps its old bytes. Writing is unbuffered: each write goes
// to the companion at once, so its failure is seen by the write that caused it. Header only, so
// that the checker itself needs no Qt.

#include "FxRegularFileQt.h"
#include "FxWholeFile.h"

#include <QFile>
#include <QString>

#include <cerrno>
#include <memory>
#include <string>
#include <unistd.h>

// How a save file treats what is at its name: a name the person gives is followed through its
// links and replaced; a name the program picked itself is never written through a link; a file
// that must not replace anything is made only where nothing is.
enum class FxSaveTarget {
    kFollowLinks,
    kNoLinks,
    kOnlyNew,
};

class FxSaveFile : public QFile {
public:
    explicit FxSaveFile(const QString& name, FxSaveTarget target = FxSaveTarget::kFollowLinks)
        : QFile(name), m_name(name), m_target(target) {}
    // A file not committed is given up: its companion goes and the target stays as it was.
    ~FxSaveFile() override { Discard(); }
    FxSaveFile(const FxSaveFile&) = delete;
    FxSaveFile& operator=(const FxSaveFile&) = delete;

    // Checks the target, then makes the companion; false with Failure() saying why. The file is
    // written anew: appending, or opening only to read, is refused.
    bool open(OpenMode mode) override {
        if (isOpen() || m_whole)
            return Refuse(QStringLiteral("%1 is already being written.").arg(fileName()));
        if (!(mode & WriteOnly) || (mode & Append))
            return Refuse(QStringLiteral("%1 can only be written anew.").arg(fileName()));
        m_failure.clear();
        m_cancelled = false;
        auto whole =
            std::make_unique<FxWholeFile>(Local(fileName()), 0666, m_target == FxSaveTarget::kFollowLinks);
        if (m_target == FxSaveTarget::kOnlyNew)
            whole->SetOnlyNew();
        if (!whole->Open())
            return Refuse(Text(*whole));
        // The descriptor stays the whole file's: it flushes, closes and renames it on commit.
        if (!QFile::open(whole->Descriptor(), mode | Unbuffered, DontCloseHandle))
            return Refuse(Text(FxWholeFileError::kCannotCreate, EBADF));
        m_whole = std::move(whole);
        return true;
    }

    // Puts the whole file in place; false with Failure() saying why (the companion is removed and
    // the target keeps its old bytes). False too after cancelWriting().
    bool commit() {
        if (!m_whole) {
            if (m_failure.isEmpty())
                m_failure = QStringLiteral("%1 was not opened for writing.").arg(fileName());
            return false;
        }
        CloseCompanion();
        const std::unique_ptr<FxWholeFile> whole = std::move(m_whole);
        if (m_cancelled) {
            whole->Discard();
            return Refuse(QStringLiteral("Writing %1 was given up.").arg(fileName()));
        }
        if (!whole->Commit())
            return Refuse(Text(*whole));
        return true;
    }

    // Gives the write up: commit() then fails and puts nothing in place.
    void cancelWriting() {
        if (m_whole)
            m_cancelled = true;
    }

    // Why the target was refused or the write failed, in a sentence naming the file.
    QString Failure() const { return m_failure; }
    // The target's name as given, also while the companion is open (a file opened on a descriptor
    // has no name of its own).
    QString fileName() const { return m_name; }

protected:
    qint64 writeData(const char* data, qint64 size) override {
        if (!m_whole || m_whole->Error() != FxWholeFileError::kNone)
            return -1;
        for (qint64 left = size; left > 0;) {
            const ssize_t written = ::write(m_whole->Descriptor(), data, static_cast<std::size_t>(left));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                // Noted for commit(), which then fails with the system's reason.
                m_whole->NoteWriteFailure(written < 0 ? errno : ENOSPC);
                m_failure = Text(*m_whole);
                setErrorString(m_failure);
                return -1;
            }
            data += written;
            left -= written;
        }
        return size;
    }

private:
    static std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }
    QString Text(FxWholeFileError error, int systemError) const {
        return QString::fromLocal8Bit(FxWholeFileFailureText(Local(fileName()), error, systemError).c_str());
    }
    QString Text(const FxWholeFile& whole) const { return Text(whole.Error(), whole.SystemError()); }

    bool Refuse(const QString& failure) {
        m_failure = failure;
        setErrorString(m_failure);
        return false;
    }

    // Closes the descriptor's device (the descriptor stays the whole file's) and names the file
    // after its target again.
    void CloseCompanion() {
        if (isOpen())
            QFile::close();
        setFileName(m_name);
    }

    void Discard() {
        CloseCompanion();
        m_whole.reset();
    }

    QString m_name;
    FxSaveTarget m_target;
    std::unique_ptr<FxWholeFile> m_whole; // the write under way, from open to commit
    bool m_cancelled = false;
    QString m_failure;
};

// Writes a copy of the regular file `from` (at most cap bytes) as the whole file `to` (a damaged
// file kept beside itself): what `to` held is replaced in one step, never removed first, and a
// copy that fails leaves it as it was. A private copy is readable by its owner only.
inline bool FxCopyWholeFile(const QString& from, const QString& to, qint64 cap, bool privateCopy) {
    QByteArray bytes;
    if (FxReadRegularFile(from, cap, bytes) != FxFileReadStatus::kRead)
        return false;
    FxSaveFile file(to);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (privateCopy)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return file.write(bytes) == bytes.size() && file.commit();
}
