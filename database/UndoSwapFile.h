#pragma once
// The swap file of one undo store: the older undo blocks, oldest first, each followed by its
// length as a 4-byte little-endian number, so that the file is read back from its end. The file
// is a temporary file in the profile's temporary-files folder, named "<six letters>.und" and made
// by the one maker of the program's own files; it exists
// from the first swap-out until the store clears or goes, and no later run ever reads it.
//
// The file's logical end is kept apart from its size on disk: a write that fails half-way or a
// truncation that fails leaves bytes past the logical end, which the next pass overwrites and a
// read-back never sees.

#include "OdaCommon.h"

#include <QString>
#include <memory>
#include <vector>

class QFile;

class UndoSwapFile {
public:
    typedef std::vector<OdUInt8> Block;

    UndoSwapFile();
    // Removes the file from disk.
    ~UndoSwapFile();
    UndoSwapFile(const UndoSwapFile&) = delete;
    UndoSwapFile& operator=(const UndoSwapFile&) = delete;

    // Appends the blocks, oldest first, after those already in the file; creates the file on
    // first need. False when the file cannot be created, opened or written whole: the blocks
    // already in the file stay as they were and none of the given ones counts as stored.
    bool Append(const std::vector<const Block*>& blocks);
    // Takes the newest blocks back out of the file, as many as fit the reload budget when each
    // counts its length plus the per-block overhead, but always at least the newest one. They
    // come back oldest first and the file is cut before them. A block that cannot be read whole
    // stays in the file with every older one; when it is the newest, OdError is raised and
    // nothing changes.
    std::vector<Block> ReadBack(OdUInt64 reloadBudget, OdUInt64 blockOverhead);
    // Removes the file; the next Append creates a new one with a new name.
    void Clear();

    // The number of blocks in the file.
    OdUInt32 Count() const { return m_count; }
    // The file's path; empty while there is no file.
    QString FileName() const;
    // The folder new swap files go to: the profile's temporary-files folder, or the system's
    // when the profile names none.
    static QString Folder();

private:
    bool Open();
    void Close();

    std::unique_ptr<QFile> m_file;
    QString m_name;
    qint64 m_end = 0;
    OdUInt32 m_count = 0;
};
