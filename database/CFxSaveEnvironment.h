#pragma once
// What saving a drawing needs from outside the database: the host settings RASTERPREVIEW and
// DXFPREC, the program name, the message box, the write-access check, the writers and the disk
// operations that put the written file in place. The defaults do the real work; tests install an
// environment that replaces single operations to watch a save or to make one of its steps fail.

#include "CFxFileData.h"
#include "CFxString.h"
#include "OdDbEnums.h"

#include <QString>

class CFxDatabase;
class OdDbDatabase;
class OdStreamBuf;

class CFxSaveEnvironment {
public:
    virtual ~CFxSaveEnvironment() = default;

    // RASTERPREVIEW (whether drawings carry a thumbnail; true when the variable is not bound)
    // and DXFPREC (16 when not bound), read by name from the system-variable dictionary.
    virtual bool RasterPreview();
    virtual int DxfPrecision();
    // The caption of the save messages.
    virtual CFxString ProgramName();
    // Through the system services; 0 when there are none.
    virtual int MessageBox(const CFxString& text, const CFxString& caption, int flags);
    // Whether the file can be opened for writing (the SDK system services' access check).
    virtual bool CanWrite(const CFxString& fileName);

    // The SDK's writer of DWG, DXF and binary DXF; raises OdError on failure.
    virtual void WriteDrawing(OdDbDatabase* db, OdStreamBuf* stream, OdDb::SaveType type,
                              OdDb::DwgVersion version, bool thumbnail, int precision);
    // The writers of the optional libraries; false when the file was not written or the library
    // is not available.
    virtual bool WriteZvkFile(CFxDatabase* db, const CFxString& fileName, CFxFileData::ZvkVersion version);
    virtual bool WriteDwfFile(CFxDatabase* db, const CFxString& fileName);
    virtual bool WriteShpFile(CFxDatabase* db, const CFxString& fileName);

    // Adds a line to the command window (through the system services; nothing without them).
    virtual void PrintLine(const CFxString& text);

    // Disk operations.
    // Makes an empty companion of `target` beside it under a name no file had, with the target's
    // permissions and group when it exists (FxWholeFile.h); answers its name, or an empty name
    // with errno telling why.
    virtual QString MakeCompanion(const QString& target);
    virtual bool IsFile(const QString& path);
    virtual bool Exists(const QString& path);
    // Removes a file this save made (a companion, a backup's second name), and nothing else.
    virtual bool Remove(const QString& path);
    // Makes `to` a second name of the file `from` (a copy where the file system has no links);
    // `to` must not exist. `from` keeps its content and stays in place throughout.
    virtual bool Duplicate(const QString& from, const QString& to);
    // Puts `from` in the place of `to` in one step, replacing an existing `to`. The content of
    // `from` reaches the disk before the rename, and the rename before this returns.
    virtual bool Replace(const QString& from, const QString& to);
    // Gives `companion` the permission bits and group of the existing file `original`, creating
    // an empty `companion` when there is none, so that a drawing's content is never readable by
    // more users than before, not even while it is written. Nothing happens when `original`
    // does not exist.
    virtual bool KeepAttributes(const QString& original, const QString& companion);

    // The installed environment; never null.
    static CFxSaveEnvironment* Get();
    // Installs an environment the caller keeps alive; null restores the default.
    static void Install(CFxSaveEnvironment* environment);
};
