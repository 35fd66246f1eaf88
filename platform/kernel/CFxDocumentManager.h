#pragma once
// The kernel's document manager interface: the open documents, the active one, lookups and the
// document-manager reactors.

#include "CFxString.h"
#include "OdCodePageId.h"
#include "OdSmartPtr.h"
#include "OdString.h"

#include <cstdint>

class CFxDatabase;
class CFxDocument;
class CFxDocumentIterator;
class CFxDocumentManagerReactor;
class QWidget;

class CFxDocumentManager {
public:
    virtual ~CFxDocumentManager() = default;

    // unitsOrRecord: the units flag or a create record; openFlagsOrRecord likewise for opening.
    virtual CFxDocument* NewDocument(const CFxString& templatePath, std::intptr_t unitsOrRecord,
                                     const OdString& text, const CFxString& fileName) = 0;
    virtual CFxDocument* OpenDocument(const CFxString& fileName, OdCodePageId* codePage,
                                      std::intptr_t openFlagsOrRecord, const OdString& password) = 0;
    virtual void CloseDocument(CFxDocument* document) = 0;
    virtual CFxDocument* GetActiveDocument() = 0;
    virtual CFxDocument* ActivateDocumentByWidget(QWidget* widget) = 0;
    virtual CFxDocument* SetActiveDocument(CFxDocument* document) = 0;
    virtual int GetDocumentCount() = 0;
    virtual CFxDocument* GetDocument(std::uint16_t index) = 0;
    virtual CFxDocument* GetDocumentByNumber(std::int16_t number) = 0;
    virtual CFxDocument* GetDocumentByDatabase(CFxDatabase* database) = 0;
    virtual void AddReactor(CFxDocumentManagerReactor* reactor) = 0;
    virtual void RemoveReactor(CFxDocumentManagerReactor* reactor) = 0;
    virtual OdSmartPtr<CFxDocumentIterator> NewIterator() = 0;
    virtual void PushResourceHandle(void* module) = 0;
    virtual void PushDefaultResourceHandle() = 0;
    virtual void PopResourceHandle() = 0;
    // Both return the document that was active before.
    virtual CFxDocument* ActivateDocumentByWindow(QWidget* widget) = 0;
    virtual CFxDocument* ActivateDocument(CFxDocument* document) = 0;
    virtual CFxDocument* GetDocumentByFileName(const CFxString& fileName) = 0;
};

// The active document of the system services' document manager; null without either.
CFxDocument* ACTIVE_DOCUMENT();
