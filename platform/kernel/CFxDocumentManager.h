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

// The record that NewDocument takes in place of a bare units flag (any value but 0 and 1).
// The document is pointer-sized in this 64-bit build; the other fields keep their 32-bit width.
struct CFxNewDocumentRecord {
    // 0 or 1 as a bare flag, 38 or 40 to start a new document, 44 to make its drawing.
    std::int32_t mode = 0;
    // Low byte: 1 English units, 0 metric.
    std::int32_t units = 0;
    CFxDocument* document = nullptr;
    // The number of the document active before the new one was started, or -1.
    std::int32_t previousNumber = -1;
};

// The record that OpenDocument takes in place of bare open flags (any value but 0 to 3).
struct CFxOpenDocumentRecord {
    // 0 to 3 as bare flags; 32, 34, 35 or 36 to start a document from the user interface;
    // 43 to read its drawing.
    std::int32_t mode = 0;
    std::int32_t flags = 0;
    CFxDocument* document = nullptr;
    std::int32_t previousNumber = -1;
    // Handed through to the document-initialising command.
    std::int32_t extra = 0;

    enum Flags { kRecover = 1, kReadOnly = 2 };
};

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

    // The value that passes a record where a bare flag may stand.
    static std::intptr_t RecordArgument(const void* record) {
        return reinterpret_cast<std::intptr_t>(record);
    }
};

// The active document of the system services' document manager; null without either.
CFxDocument* ACTIVE_DOCUMENT();
