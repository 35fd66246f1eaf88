// A document manager that hands out the documents a test or benchmark puts in it, and the active
// one it names; it opens and creates nothing.
#pragma once

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentIterator.h"
#include "CFxDocumentManager.h"

#include "OdError.h"

#include <algorithm>
#include <utility>
#include <vector>

// Walks a copy of the documents the manager held when it was made.
class FxFakeDocumentIterator : public CFxDocumentIterator {
public:
    explicit FxFakeDocumentIterator(std::vector<CFxDocument*> documents)
        : m_documents(std::move(documents)) {}
    void addRef() override { ++m_refs; }
    void release() override {
        if (--m_refs == 0)
            delete this;
    }
    bool IsDone() override { return m_position >= m_documents.size(); }
    void Next() override { ++m_position; }
    CFxDocument* GetDocument() override { return IsDone() ? nullptr : m_documents[m_position]; }
    void Seek(CFxDocument* document) override {
        for (m_position = 0; m_position < m_documents.size() && m_documents[m_position] != document;)
            ++m_position;
    }
    void Start() override { m_position = 0; }

private:
    std::vector<CFxDocument*> m_documents;
    std::size_t m_position = 0;
    int m_refs = 0;
};

class FxFakeDocumentManager : public CFxDocumentManager {
public:
    CFxDocument* NewDocument(const CFxString&, std::intptr_t, const OdString&, const CFxString&) override {
        return nullptr;
    }
    CFxDocument* OpenDocument(const CFxString& name, OdCodePageId*, std::intptr_t mode, const OdString&) override {
        ++opens;
        openName = name;
        openMode = mode;
        return nullptr;
    }
    void CloseDocument(CFxDocument* d) override { closed.push_back(d); }
    CFxDocument* GetActiveDocument() override { return active; }
    CFxDocument* ActivateDocumentByWidget(QWidget*) override { return active; }
    CFxDocument* SetActiveDocument(CFxDocument* d) override { return ActivateDocument(d); }
    int GetDocumentCount() override { return int(documents.size()); }
    CFxDocument* GetDocument(std::uint16_t i) override {
        return i < documents.size() ? documents[i] : nullptr;
    }
    CFxDocument* GetDocumentByNumber(std::int16_t number) override {
        auto found = std::find_if(documents.begin(), documents.end(),
                                  [&](CFxDocument* d) { return d->GetFxNumber() == number; });
        return found == documents.end() ? nullptr : *found;
    }
    CFxDocument* GetDocumentByDatabase(CFxDatabase* database) override {
        auto found = std::find_if(documents.begin(), documents.end(),
                                  [&](CFxDocument* d) { return d->GetFxDatabase() == database; });
        return found == documents.end() ? nullptr : *found;
    }
    void AddReactor(CFxDocumentManagerReactor* reactor) override { reactors.push_back(reactor); }
    void RemoveReactor(CFxDocumentManagerReactor* reactor) override {
        reactors.erase(std::remove(reactors.begin(), reactors.end(), reactor), reactors.end());
    }
    OdSmartPtr<CFxDocumentIterator> NewIterator() override { return new FxFakeDocumentIterator(documents); }
    void PushResourceHandle(void* module) override { resourceHandles.push_back(module); }
    void PushDefaultResourceHandle() override {}
    void PopResourceHandle() override {
        if (!resourceHandles.empty())
            resourceHandles.pop_back();
    }
    std::vector<void*> resourceHandles;
    // Both answer the document that was active before.
    CFxDocument* ActivateDocumentByWindow(QWidget*) override { return active; }
    CFxDocument* ActivateDocument(CFxDocument* d) override {
        CFxDocument* before = active;
        active = d;
        return before;
    }
    CFxDocument* GetDocumentByFileName(const CFxString&) override { return nullptr; }

    CFxDocument* active = nullptr;
    std::vector<CFxDocument*> documents;
    // What the last OpenDocument was asked, and how often it was.
    int opens = 0;
    CFxString openName;
    std::intptr_t openMode = -1;
    // The documents CloseDocument was asked to close (it keeps them listed).
    std::vector<CFxDocument*> closed;
    // The reactors added, which a test notifies itself.
    std::vector<CFxDocumentManagerReactor*> reactors;
};
