#pragma once
// The one remover of files (FxOwnFiles.h) for Qt code: paths as QString. Header only, so that the
// remover itself needs no Qt.

#include "FxOwnFiles.h"

#include <QFile>
#include <QString>

inline std::string FxLocalName(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

inline void FxNoteOwnFile(const QString& path) {
    FxNoteOwnFile(FxLocalName(path));
}

inline FxRemoval FxRemoveOwnFile(const QString& path, const FxOwnProof& proof = FxOwnProof()) {
    return FxRemoveOwnFile(FxLocalName(path), proof);
}

// A file inside a folder the program made for itself.
inline FxRemoval FxRemoveFileInOwnFolder(const QString& path, const QString& ownFolder) {
    return FxRemoveOwnFile(FxLocalName(path), FxOwnProof::InFolder(FxLocalName(ownFolder)));
}

inline FxRemoval FxRemoveOwnFolder(const QString& folder, const QString& ownFolder,
                                   bool withContent = false) {
    return FxRemoveOwnFolder(FxLocalName(folder), FxLocalName(ownFolder), withContent);
}

inline bool FxRemoveAskedFile(const QString& path) {
    return FxRemoveAskedFile(FxLocalName(path));
}

inline bool FxMoveAskedFile(const QString& from, const QString& to) {
    return FxMoveAskedFile(FxLocalName(from), FxLocalName(to));
}
