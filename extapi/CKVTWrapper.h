#pragma once
// The extension-API object of one document: what loaded extension programs reach of it. It knows
// its document and drawing, keeps the entity walk's position and the undo-record flag, runs the
// database hooks extensions register and passes messages on to loaded extensions (none load yet).

#include "CFxAPIImpl.h"

#include <functional>
#include <vector>

class CFxDatabase;

class CKVTWrapper : public CFxAPIImpl {
public:
    static constexpr int kRtNorm = 5100;
    static constexpr int kRtError = -5001;
    static constexpr int kRtNone = 5000;
    static constexpr int kRtCancel = -5002;
    // Longer chains are refused: no typed input is that long, and a chain that loops never ends.
    static constexpr int kMaxCommandItems = 4096;

    // A registered database hook: reason (1 modified, 2 erased, 4 appended) and object.
    typedef std::function<void(int, const OdDbObjectId&)> Hook;

    explicit CKVTWrapper(CFxDocument* document = nullptr) : m_document(document) {}

    void AttachDocument(CFxDocument* document) override;
    CFxDocument* GetDocument() const { return m_document; }
    // The document's drawing, or null.
    CFxDatabase* GetDatabaseIfAny() const override;
    // Sets the drawing's ERRNO to 0 as a stored value: no notification, no undo record.
    void ClearError() override;

    void SetEntWalkCursor(const OdDbObjectId& id) override { m_entWalkCursor = id; }
    OdDbObjectId GetEntWalkCursor() const override { return m_entWalkCursor; }

    // Both clear the undo-record flag: at the start and at the end of a LISP evaluation.
    void ResetUndoGroup() override { m_undoRecorded = false; }
    void ResetUndoGroupAgain() override { m_undoRecorded = false; }
    void SetUndoRecorded() { m_undoRecorded = true; }
    bool IsUndoRecorded() const { return m_undoRecorded; }

    void AddHook(Hook hook) { m_hooks.push_back(std::move(hook)); }
    // Records the reason and the object while the hooks run, then clears both.
    void FireHooks(int reason, const OdDbObjectId& id) override;
    int GetHookReason() const { return m_hookReason; }
    const OdDbObjectId& GetHookObject() const { return m_hookObject; }

    // No extension loads yet, so the messages reach none; they are counted.
    void NotifyAppsStr(int message, const char16_t* text) override;
    void NotifyAppsInt(int message, short value) override;
    int GetNotificationCount() const { return m_notifications; }

    // The chain as command input on the document through the run-command entry: 5100 done,
    // 5000 for an empty chain, -5002 cancelled, -5001 for any other failure (also a chain with a
    // type that is no command input, or one too long to be real input). Numbers and points are
    // handed on as the text a user would type for them.
    int CmdW(const kvt_resbufW* chain) override;

    // LISP goes through the document's LISP kernel and fails with -5001 while it has no engine;
    // no extension library can be loaded yet, so those calls answer -5001.
    int LoadLispFileW(const char16_t* file) override;
    int EvaluateLispW(const char16_t* expression, OdResBufPtr& result) override;
    using CFxAPIImpl::RelRbW;
    int RelRbW(OdResBufPtr& chain) override;
    int LoadExtensionW(const char16_t*) override { return kRtError; }
    int UnloadExtensionW(const char16_t*) override { return kRtError; }

    CKVTWrapper* GetKVTWrapper() override { return this; }

private:
    CFxDocument* m_document;
    OdDbObjectId m_entWalkCursor;
    bool m_undoRecorded = false;
    std::vector<Hook> m_hooks;
    int m_hookReason = 0;
    OdDbObjectId m_hookObject;
    int m_notifications = 0;
};
