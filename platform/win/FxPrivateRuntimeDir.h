// The folder, private to the user, that holds the files behind named kernel
// objects and published windows (mutex lock files, window sockets).
#pragma once

#include <QString>

// The folder, created when missing; empty when it cannot be made private to the
// user (wrong owner, a symbolic link, or access for others that cannot be removed).
QString FxPrivateRuntimeDir();

// Replaces the folder (tests); an empty path goes back to the user's runtime folder.
void FxSetPrivateRuntimeDir(const QString& path);

// Makes sure that `path` is a folder owned by the user with no access for others,
// creating it (mode 0700) when missing. False when that cannot be ensured.
bool FxEnsurePrivateDir(const QString& path);

// Makes a folder path for the user's own files: every folder it creates gets mode 0700, and the
// last one, when the user owns it, loses any access for others. False when the folder is missing
// afterwards.
bool FxMakePrivatePath(const QString& path);

// Gives a file being written (the companion of an FxSaveFile before its commit) read and write for
// its owner only.
class QFileDevice;
void FxKeepPrivate(QFileDevice& file);
// Whether a path lies in the user's configuration, data or cache folder, whose files hold the
// user's settings, history and customization: a file the program writes there is kept private.
bool FxIsInUserFolders(const QString& path);

// A short file-name-safe key for a name of any length and character set.
QString FxNameKey(const QString& name);
