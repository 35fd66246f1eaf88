// The part of a shell widget that shows drawing objects and refreshes lazily: an invalid mark
// set by Invalidate and cleared by the control's own Update, and the reactors that keep it in
// step with the program. It hears the document manager (a drawing activated, attached, detached
// or closed invalidates it and updates its enabled state), the active drawing's database (a
// modified object invalidates it when it is one of the watched ids), the editor (a widget marked
// disabled on command is switched off while a command starts) and the active drawing's input (it
// is switched on again once the drawing is idle at the command prompt).
#pragma once

#include "CFxDatabaseReactor.h"
#include "CFxDocumentManagerReactor.h"
#include "CFxEditorReactor.h"
#include "CFxInputContextReactor.h"
#include "OdDbObjectId.h"
#include "OdRxObjectImpl.h"

#include <memory>
#include <vector>

class CFxDocumentManager;
class CFxUserIO;
class OdDbDatabase;
class OdEditor;
class QKeyEvent;
class QObject;
class QWidget;

class CFxUIControl : public OdStaticRxObject<CFxDocumentManagerReactor>,
                     public OdStaticRxObject<CFxDatabaseReactor>,
                     public OdStaticRxObject<CFxInputContextReactor>,
                     public OdStaticRxObject<CFxEditorReactor> {
public:
    // database: the drawing the control is bound to; none follows the active drawing.
    explicit CFxUIControl(OdDbDatabase* database = nullptr, bool flag = false);
    ~CFxUIControl() override;
    CFxUIControl(const CFxUIControl&) = delete;
    CFxUIControl& operator=(const CFxUIControl&) = delete;

    static void* operator new(std::size_t size);
    static void operator delete(void* block);

    // Registers with the document manager and the editor once they exist and watches the active
    // drawing; harmless when already done.
    void Connect();
    // Leaves the document manager, the editor, the watched drawing and its input; the destructor
    // does it too.
    void Disconnect();

    // The ids set by SetIdsOverride, else the active drawing's main selection set.
    virtual std::vector<OdDbObjectId> GetIdArray();
    // The bound drawing, else the active document's.
    virtual OdDbDatabase* GetFxDatabase();
    // Switches the widget; controls with several parts override it.
    virtual void SetEnabled(bool enabled);
    // The widget repainted by Invalidate; null when the control has none.
    virtual QWidget* GetWidget() { return nullptr; }
    // Brings the control up to date with the drawing; clears the invalid mark when it did.
    virtual void Update() {}
    // Marks the control for a refresh and repaints its widget; the refresh itself happens in
    // Update, called from the widget's paint cycle.
    virtual void Invalidate();
    // A control disabled on command is enabled unless the active drawing runs a command;
    // other controls keep their state.
    virtual void UpdateEnabledState();
    // The step before a control writes objects: the control is brought back in step by the
    // object notifications that follow.
    virtual void ValueModified() {}

    void SetDisabledOnCommand(bool disabled) { m_disabledOnCommand = disabled; }
    bool IsDisabledOnCommand() const { return m_disabledOnCommand; }
    bool IsValid() const { return m_valid; }

    // Makes the control act on these objects instead of the selection and watch them: a change
    // to any of them invalidates the control. An empty array returns to the selection.
    void SetIdsOverride(const std::vector<OdDbObjectId>& ids) { m_watchedIds = ids; }
    const std::vector<OdDbObjectId>& GetWatchedIds() const { return m_watchedIds; }
    bool IsWatched(const OdDbObjectId& id) const;
    // The database whose objects the control hears of now; null when none.
    OdDbDatabase* GetWatchedDatabase() const { return m_watched; }
    // The user input whose idle state the control hears of now: the active drawing's; null when
    // none.
    CFxUserIO* GetWatchedInput() const { return m_input; }

    // Hands a key typed over the control's widget to the command line, so that typing over a
    // palette reaches the command line. Nothing happens without a command line.
    static void KeyPressEvent(QWidget* source, QKeyEvent* event, QWidget* commandLine);

    // Removes from ids the objects that lie on locked layers (and those that do not open).
    static void RemoveOnLockedLayer(std::vector<OdDbObjectId>& ids);

    // Document manager.
    void DocumentToBeDestroyed(CFxDocument* document) override;
    void DocumentDestroyed(CFxDocument* document, const CFxString& fileName) override;
    void DatabaseAttached(CFxDocument* document) override;
    void DatabaseDetached(CFxDocument* document) override;
    void DocumentToBeDeactivated(CFxDocument* document) override;
    void DocumentActivated(CFxDocument* document) override;
    // Database of the active drawing.
    void objectModified(const OdDbDatabase* database, const OdDbObject* object) override;
    void goodbye(const OdDbDatabase* database) override;
    // Input context: the idle prompt begins and ends.
    void BeginQuiescentState(CFxUserIO* userIO) override;
    void EndQuiescentState(CFxUserIO* userIO) override;
    // Command stack.
    void commandWillStart(OdEdCommand* command, OdEdCommandContext* context) override;
    void commandEnded(OdEdCommand* command, OdEdCommandContext* context) override;
    void commandCancelled(OdEdCommand* command, OdEdCommandContext* context) override;
    void commandFailed(OdEdCommand* command, OdEdCommandContext* context) override;

protected:
    void SetValid() { m_valid = true; }

private:
    // Moves the database reactor to the given drawing (null for none).
    void Watch(OdDbDatabase* database);
    void WatchActiveDrawing();
    // Moves the input-context reactor to the document's user input (null for none).
    void ListenToInput(CFxDocument* document);
    // Whether the current document manager lists the document.
    static bool IsListed(CFxDocument* document);
    void CommandStateChanged();

    OdDbDatabase* m_database;
    OdDbDatabase* m_watched = nullptr;
    CFxDocumentManager* m_documents = nullptr;
    OdEditor* m_editor = nullptr;
    CFxDocument* m_inputDocument = nullptr;
    CFxUserIO* m_input = nullptr;
    std::vector<OdDbObjectId> m_watchedIds;
    bool m_disabledOnCommand = false;
    bool m_valid = false;
    // Receives the posted command-state update; its going cancels one still queued.
    std::unique_ptr<QObject> m_stateUpdates;
    bool m_stateUpdatePosted = false;
};
