// While a customization is read, the icon search asks each folder it looks in for its files once,
// instead of asking the file system for every name: a large file names thousands of icons, each
// looked for in several folders where most are missing. Scopes nest; outside them every question
// goes to the file system. Files that appear while a scope is open are found after it closes.
#pragma once

class QString;

class FxIconFolderScope {
public:
    FxIconFolderScope();
    ~FxIconFolderScope();
    FxIconFolderScope(const FxIconFolderScope&) = delete;
    FxIconFolderScope& operator=(const FxIconFolderScope&) = delete;

    // Whether the path names a file (or a link to one), as QFileInfo::isFile answers.
    static bool IsFile(const QString& path);
};
