#pragma once
// The writer of whole files for Qt code that writes through a QIODevice (settings, profiles,
// customization files, exported images, the program's own records): a QSaveFile, written beside
// its target and renamed over it on commit, that first makes the check every writer of whole files
// makes (FxWholeFile.h). A target that is a FIFO, a device, a socket or a folder, one another
// session holds open for editing, or one in a folder the user may not write is refused before
// anything is made, and is left as it is. Header only, so that the checker itself needs no Qt.

#include "FxWholeFile.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <cerrno>
#include <string>

class FxSaveFile : public QSaveFile {
public:
    explicit FxSaveFile(const QString& name) : QSaveFile(name) {}

    // Checks the target, then opens the companion; false with Failure() saying why.
    bool open(OpenMode mode) override {
        int systemError = 0;
        const FxWholeFileError refusal = FxCheckWholeFileTarget(Local(fileName()), &systemError);
        if (refusal != FxWholeFileError::kNone) {
            m_failure = Text(refusal, systemError);
            setErrorString(m_failure);
            return false;
        }
        if (QSaveFile::open(mode))
            return true;
        m_failure = Text(FxWholeFileError::kCannotCreate, errno);
        return false;
    }

    // Puts the whole file in place; false with Failure() saying why (nothing is left beside it).
    bool commit() {
        if (QSaveFile::commit())
            return true;
        if (m_failure.isEmpty())
            m_failure = QStringLiteral("Cannot write %1: %2.").arg(fileName(), errorString());
        return false;
    }

    // Why the target was refused or the write failed, in a sentence naming the file.
    QString Failure() const { return m_failure; }

private:
    static std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }
    QString Text(FxWholeFileError error, int systemError) const {
        return QString::fromLocal8Bit(FxWholeFileFailureText(Local(fileName()), error, systemError).c_str());
    }

    QString m_failure;
};
