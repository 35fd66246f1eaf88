// A document manager that hands out the documents a test or benchmark puts in it, and the active
// one it names; it opens and creates nothing.
#pragma once

#include "CFxDocumentManager.h"

#include <stdexcept>
#include <vector>

class FxFakeDocumentManager : public CFxDocumentManager {
public:
    CFxDocument* NewDocument(const CFxString&, std::intptr_t, const OdString&, const CFxString&) override {
        return nullptr;
    }
    CFxDocument* OpenDocument(const CFxString&, OdCodePageId*, std::intptr_t, const OdString&) override {
        return nullptr;
    }
    void CloseDocument(CFxDocument*) override {}
    CFxDocument* GetActiveDocument() override { return active; }
    CFxDocument* ActivateDocumentByWidget(QWidget*) override { return nullptr; }
    CFxDocument* SetActiveDocument(CFxDocument* d) override { return active = d; }
    int GetDocumentCount() override { return int(documents.size()); }
    CFxDocument* GetDocument(std::uint16_t i) override {
        return i < documents.size() ? documents[i] : nullptr;
    }
    CFxDocument* GetDocumentByNumber(std::int16_t) override { return nullptr; }
    CFxDocument* GetDocumentByDatabase(CFxDatabase*) override { return nullptr; }
    void AddReactor(CFxDocumentManagerReactor*) override {}
    void RemoveReactor(CFxDocumentManagerReactor*) override {}
    // The bar never walks the documents this way.
    OdSmartPtr<CFxDocumentIterator> NewIterator() override { throw std::logic_error("not used"); }
    void PushResourceHandle(void*) override {}
    void PushDefaultResourceHandle() override {}
    void PopResourceHandle() override {}
    CFxDocument* ActivateDocumentByWindow(QWidget*) override { return nullptr; }
    CFxDocument* ActivateDocument(CFxDocument* d) override { return active = d; }
    CFxDocument* GetDocumentByFileName(const CFxString&) override { return nullptr; }

    CFxDocument* active = nullptr;
    std::vector<CFxDocument*> documents;
};
