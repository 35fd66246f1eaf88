// The file record of a drawing: the file it was read from or last saved to, the kind and version
// of that file, whether it has ever been saved to a file of its own, its read-only mark, and this
// record's hold on the file.
//
// A hold is an advisory lock file beside the drawing ("<file name>.lock", holding the process id
// and host, readable by its owner only) so that another process sees the drawing as open. The
// name is that of the resolved file, so a link and the file it points at share one hold. A hold left behind
// by a process that ended without releasing it counts as free, and so does a lock file that stays empty or
// unreadable after a short retry (its writer was killed before it wrote its process id). Copies of a record
// carry its data but never its hold; a record releases its hold when it is destroyed or assigned.
#pragma once

#include "CFxString.h"
#include "OdDbEnums.h"

#include <memory>

#include <QString>

class FxLockFile;

class CFxFileData {
public:
    // The kinds of file a drawing is saved as.
    enum FileType { kDwg = 0, kDxf = 1, kBinaryDxf = 2, kZvk = 3, kDwf = 4, kDwt = 5, kShp = 6 };
    // The format version of a ZVK file, as the ZVK library numbers it.
    enum ZvkVersion : int { kZvkCurrent = 0 };

    CFxFileData();
    CFxFileData(const CFxFileData& other);
    CFxFileData& operator=(const CFxFileData& other);
    ~CFxFileData();

    const CFxString& GetFilename() const { return m_fileName; }
    void SetFilename(const CFxString& fileName) { m_fileName = fileName; }

    // True while the drawing has never been saved to a file of its own.
    bool IsNewFile() const { return m_newFile; }
    void SetNewFile(bool newFile) { m_newFile = newFile; }

    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // The file type; an int so that a value outside the enumeration can be carried and refused.
    int GetType() const { return m_type; }
    void SetType(int type) { m_type = type; }
    OdDb::DwgVersion GetDwgVersion() const { return m_dwgVersion; }
    void SetDwgVersion(OdDb::DwgVersion version) { m_dwgVersion = version; }
    ZvkVersion GetZvkVersion() const { return m_zvkVersion; }
    void SetZvkVersion(ZvkVersion version) { m_zvkVersion = version; }

    // Takes (true) or releases (false) this record's hold on its file. Taking answers false when
    // the record has no file name or the hold cannot be had (another holder, an unwritable
    // folder); releasing always answers true.
    bool Lock(bool lock);
    // Whether this record holds its file.
    bool IsLocked() const;
    // Whether another holder holds the file: another process, here or on another host, or
    // another record of this process.
    bool IsLockedGlobal() const;

    // The kind of drawing file a name's last suffix says, in any letter case: kDxf for ".dxf",
    // kDwt for ".dwt", kDwg for ".dwg", else `otherwise`. Every writer that takes a name and no
    // kind writes what this says, so that a file's name and its content agree.
    static int DrawingTypeOfName(const QString& fileName, int otherwise);

    // The name of a new drawing that has no file yet: "Drawing1.dwg", "Drawing2.dwg" and so on,
    // counted for the process.
    static CFxString GetAutoName();

    // The name of the lock file of a drawing file: that of the resolved file with ".lock" (for a
    // name too long to take it, the name cut and a digest of it before ".lock").
    static CFxString LockFileName(const CFxString& fileName);
    // The file a name stands for: its canonical path (links followed) when it exists, otherwise
    // the cleaned absolute name. Two names of one drawing resolve alike.
    static QString ResolvedName(const CFxString& fileName);

    // How many times an unreadable lock file is read again before it counts as stale, and the
    // pause before each attempt (a short sleep; tests install their own).
    static constexpr int kUnreadableHoldRetries = 3;
    using RetryPause = void (*)(int attempt);
    // Installs the pause; null restores the default.
    static void SetUnreadableHoldPause(RetryPause pause);

private:
    CFxString m_fileName;
    bool m_newFile = true;
    bool m_readOnly = false;
    int m_type = kDwg;
    OdDb::DwgVersion m_dwgVersion = OdDb::kDHL_CURRENT;
    ZvkVersion m_zvkVersion = kZvkCurrent;
    std::unique_ptr<FxLockFile> m_hold;
};
