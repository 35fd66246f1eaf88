// The program's folders in the shared temporary folder (temporary files, automatic saves), made
// so that no other local user can own, read or redirect them.
#pragma once

#include <QString>

// Accepts a folder as the user's own: made if missing, owned by the user, no link, no access for
// others. FxEnsurePrivateDir unless a test sets another.
using FxPrivateDirCheck = bool (*)(const QString& path);
void FxSetPrivateDirCheck(FxPrivateDirCheck check);
FxPrivateDirCheck FxGetPrivateDirCheck();

// "<tempRoot>/<name>" when the check accepts it; else "<tempRoot>/<name>_<key of the user's home>"
// when the check accepts that; else a fresh private folder "<tempRoot>/<name>_XXXXXX" made for
// this user alone. Empty when not even that can be made.
QString FxOwnTemporaryFolder(const QString& tempRoot, const QString& name);

// Whether a folder is one of those names (the predictable ones and the fresh ones), which a folder
// of the same name made by another user could stand in for.
bool FxIsOwnTemporaryFolderName(const QString& path, const QString& tempRoot, const QString& name);
