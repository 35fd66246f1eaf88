// A workspace's palette records, in insertion order; the collection owns them. Reading appends a
// record per "window" element, a file's repeated names included.
#pragma once

#include "CFxUIDockableWindowImpl.h"

#include <memory>
#include <vector>

class CFxUIDockableWindowCollectionImpl {
public:
    CFxUIDockableWindowCollectionImpl() = default;
    virtual ~CFxUIDockableWindowCollectionImpl() = default;
    CFxUIDockableWindowCollectionImpl(const CFxUIDockableWindowCollectionImpl&) = delete;
    CFxUIDockableWindowCollectionImpl& operator=(const CFxUIDockableWindowCollectionImpl&) = delete;

    virtual int GetCount() const { return int(m_windows.size()); }
    // Null outside 0..count-1.
    virtual CFxUIDockableWindowImpl* GetItem(int index) const;
    // Copies each bound palette's visibility into its record.
    virtual void CaptureVisibility();

    void Add(std::unique_ptr<CFxUIDockableWindowImpl> window) {
        m_windows.push_back(std::move(window));
        FxNoteModelChange();
    }
    CFxUIDockableWindowImpl* FindByObjectName(const CFxString& objectName) const;
    // Binds the records to the main window's palettes and makes a record for each palette that
    // has none.
    void SyncWithDockWidgets();

    // The "dockable_windows" element: one "window" child per record.
    bool ReadXml(const QDomElement& element);
    bool WriteXml(QDomElement& element) const;

private:
    std::vector<std::unique_ptr<CFxUIDockableWindowImpl>> m_windows;
};
