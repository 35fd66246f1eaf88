#pragma once
// The kernel's document interface: one open drawing with its window, user input, command
// context, extension interface and selection sets. The base part holds the number the document
// manager gives, the display device and the drawing that the document sets.

#include "CFxString.h"
#include "OdRxObject.h"

#include <cstdint>

class CDaVIRIKernelImpl;
class CQuollEngine;
class CFxAPI;
class CFxKVTDocumentLink;
class CFxCommandContext;
class CFxDatabase;
class CFxDisplayDevice;
class CFxHistoryCommandStore;
class CFxInputPointManager;
class CFxScriptEngine;
class CFxSelectionSet;
class CFxUserIO;
class CFxUserIOImpl;
class CFxView;
class CKVTWrapper;
class OdRxObject;
class QWidget;

class CFxDocument : public OdRxObject {
    ODRX_DECLARE_MEMBERS(CFxDocument);

public:
    std::uint16_t GetFxNumber() const { return m_number; }
    // Written by the document manager only.
    void SetFxNumber(std::uint16_t number) { m_number = number; }
    CFxDisplayDevice* GetFxDisplayDevice() const { return m_displayDevice; }
    CFxDatabase* GetFxDatabase() const { return m_database; }

    virtual CFxAPI* GetFxAPI() = 0;
    virtual CFxUserIO* GetFxUserIO() = 0;
    virtual CFxView* GetActiveFxView() = 0;
    // Null while no drawing is attached.
    virtual CFxSelectionSet* GetFxSelectionSet() = 0;
    virtual CFxSelectionSet* GetWorkingSelectionSet() = 0;
    // A new selection set of this document; nested asks for the path through block references.
    virtual CFxSelectionSet* CreateSelectionSet(int flag, bool nested) = 0;
    virtual CFxInputPointManager* GetFxInputPointManager() = 0;
    virtual CFxHistoryCommandStore* GetHistoryCommands() = 0;
    virtual CFxString GetHistoryText() = 0;
    virtual void AttachDatabase(CFxDatabase* database) = 0;
    virtual QWidget* GetViewWidget() = 0;
    virtual QWidget* GetDocumentWindow() = 0;
    virtual CFxScriptEngine* GetFxScriptEngine() = 0;
    virtual CFxCommandContext* GetFxCommandContext() = 0;
    virtual bool IsEntitySelectionActive() = 0;
    virtual bool IsSingleEntitySelectionActive() = 0;
    virtual bool IsCrosslineSelectionActive() = 0;
    // False once the document is closed.
    virtual bool IsValid() = 0;
    virtual void Redraw() = 0;
    virtual void UnloadRasterImages() = 0;
    virtual CKVTWrapper* GetKVTWrapper() = 0;
    // The extension-API object as the document drives it; null without one.
    virtual CFxKVTDocumentLink* GetKVTLink() { return nullptr; }
    virtual CQuollEngine* GetLISPEngine() = 0;
    virtual CDaVIRIKernelImpl* GetLISPKernel() = 0;
    virtual CFxUserIOImpl* GetUserIOImpl() = 0;
    virtual QWidget* GetOverallWindowWidget() = 0;
    virtual void* QueryOverallWindow(int query) = 0;
    virtual bool IsCommandActive() = 0;
    virtual void DetachDatabase() = 0;
    virtual void Uninitialize() = 0;
    virtual void Initialize() = 0;

protected:
    CFxDocument() = default;

    std::uint16_t m_number = 0;
    // Held with a reference (the database) or owned (the device) by the implementation.
    CFxDisplayDevice* m_displayDevice = nullptr;
    CFxDatabase* m_database = nullptr;
};

typedef OdSmartPtr<CFxDocument> CFxDocumentPtr;
