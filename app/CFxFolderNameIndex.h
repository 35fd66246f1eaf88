// Finds files by name without regard to letter case. Support files are named without regard to
// case while this file system tells case apart, so a name that does not exist as given is looked
// up among the entries of its folder. Each folder's entries are listed once and kept, folded,
// until the folder changes, so that a file missing from many large folders costs a few status
// calls per folder instead of a listing of each.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <sys/types.h>

class CFxFolderNameIndex {
public:
    // The path itself when it exists; otherwise the one entry of its folder whose name matches
    // when case is ignored; empty when there is none, or more than one.
    QString ExistingPath(const QString& path);
    // How many folder listings were made; for tests.
    int GetListingCount() const { return m_listings; }

private:
    // What a folder looked like when it was listed; a change of any part means a new listing.
    struct Stamp {
        dev_t device = 0;
        ino_t inode = 0;
        long long modifiedSeconds = 0;
        long nanoseconds = 0;
        bool operator==(const Stamp& other) const {
            return device == other.device && inode == other.inode &&
                   modifiedSeconds == other.modifiedSeconds && nanoseconds == other.nanoseconds;
        }
    };
    struct Folder {
        Stamp stamp;
        QHash<QString, QStringList> namesByFolded;
    };

    const Folder* Listed(const QString& folder);

    QHash<QString, Folder> m_folders;
    int m_listings = 0;
};
