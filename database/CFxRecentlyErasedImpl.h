#pragma once
// The recently erased objects of one drawing. While an erasing command ("_DELETE", the block and
// export commands that take objects away) runs, the drawing's erasures are collected; when the
// command ends normally they become the list an undelete reads. A cancelled or failed command
// leaves the earlier list; the undelete and component commands empty it when they end. Command
// names compare exactly: only the global names of the maker's commands count.
//
// The object hears its drawing as a database reactor and the command stack through the SDK
// editor; it is not reference counted and lives exactly as long as its database.

#include "CFxDatabaseReactor.h"
#include "CFxEditorReactor.h"
#include "CFxRecentlyErased.h"

class CFxRecentlyErasedImpl : public CFxRecentlyErased, public CFxEditorReactor, public CFxDatabaseReactor {
public:
    // Registers with the database and, while the SDK runs, with its editor.
    explicit CFxRecentlyErasedImpl(OdDbDatabase* database);
    ~CFxRecentlyErasedImpl() override;
    CFxRecentlyErasedImpl(const CFxRecentlyErasedImpl&) = delete;
    CFxRecentlyErasedImpl& operator=(const CFxRecentlyErasedImpl&) = delete;

    const OdArray<OdDbObjectId>& GetErasedObjects() const override { return m_erased; }
    void SetRecording(bool recording) override { m_recording = recording; }
    bool IsRecording() const { return m_recording; }

    void addRef() override {}
    void release() override {}

    void commandWillStart(OdEdCommand* command, OdEdCommandContext* context) override;
    void commandEnded(OdEdCommand* command, OdEdCommandContext* context) override;
    void commandCancelled(OdEdCommand* command, OdEdCommandContext* context) override;
    void commandFailed(OdEdCommand* command, OdEdCommandContext* context) override;
    void objectErased(const OdDbDatabase* database, const OdDbObject* object, bool erased) override;

private:
    void OnCommand(bool started, OdEdCommand* command, bool succeeded);

    OdArray<OdDbObjectId> m_erased;
    OdArray<OdDbObjectId> m_collected;
    bool m_recording = false;
    OdDbDatabase* m_database;
};
