#pragma once
// What a document asks of its extension-API object besides the API operations: binding it to the
// document, the undo group of a LISP evaluation, the database hooks and the entity walk. The
// extension-API host implements it on the same object as the API; the documents subsystem reaches
// it through this interface, as it may not include the host's classes.

class CFxAPI;
class CFxDocument;
class CFxString;
class CKVTWrapper;
class OdDbObjectId;

class CFxKVTDocumentLink {
public:
    virtual ~CFxKVTDocumentLink() = default;
    // The same object as the API interface and as the program's wrapper class.
    virtual CFxAPI* GetFxAPI() = 0;
    virtual CKVTWrapper* GetKVTWrapper() = 0;
    // Binds the object to the document; null detaches it.
    virtual void AttachDocument(CFxDocument* document) = 0;
    // Clear the flag that an undo record was written for the running LISP evaluation: at its
    // start, and again when it ends or is cancelled. The expression about to run names the undo
    // record its changes make.
    virtual void ResetUndoGroup(const CFxString& expression) = 0;
    virtual void ResetUndoGroupAgain() = 0;
    // The object the entity walk continues from.
    virtual void SetEntWalkCursor(const OdDbObjectId& id) = 0;
    virtual OdDbObjectId GetEntWalkCursor() const = 0;
    // Runs the database hooks extensions registered: reason 1 modified, 2 erased, 4 appended.
    virtual void FireHooks(int reason, const OdDbObjectId& id) = 0;
    // The selection hooks extensions registered: every selection of the document asks them for
    // each entity it would take and leaves out one they refuse. A selection asks whether there
    // are any once, so that a selection of millions costs nothing more while there are none.
    virtual bool HasSelectHooks() { return false; }
    // False when a hook refused the entity.
    virtual bool OfferToSelectHooks(const OdDbObjectId&) { return true; }
    // Forgets every callback whose code lies in the extension library (a loader handle) before it
    // is closed: database and selection hooks, the selection-set callback, notification entries
    // and image trackers of this document; with everywhere also what the whole program holds of
    // it (the mouse hook, modeless dialog windows), as the library then leaves the process.
    virtual void ForgetExtensionCode(void*, bool) {}
};
