#pragma once
// The display device of one document: the current layout it shows, the draw context it draws
// through and its device reactors. Updates tell the reactors before and after.

#include "CFxDisplayDevice.h"

#include <vector>

class CFxDocument;

class CFxDisplayDeviceImpl : public CFxDisplayDevice {
public:
    explicit CFxDisplayDeviceImpl(CFxDocument* document) : m_document(document) {}

    // Devices live in SDK-allocated memory.
    static void* operator new(std::size_t size);
    static void operator delete(void* block);

    void InitializeLayout(const OdDbObjectId& layoutId, CFxDrawContext* context) override;
    void DestroyLayout() override;
    void Update(int width, int height, bool invalidate, bool redraw) override;
    void Redraw() override;
    // The views of the layout share what they keep of the drawing: all are made again.
    void Regen(CFxView* view) override;
    CFxDrawContext* GetDrawContext() const override { return m_context; }
    void AddReactor(CFxDeviceReactor* reactor) override;
    void RemoveReactor(CFxDeviceReactor* reactor) override;
    CFxView* GetMaximizedView() const override { return m_maximizedView; }
    // Marks the view of the viewport that now fills the layout (null: none does). The layout's
    // views go with it, so a new or dropped layout has none maximized.
    void SetMaximizedView(CFxView* view) { m_maximizedView = view; }

    CFxDocument* GetDocument() const { return m_document; }
    const OdDbObjectId& GetLayoutId() const { return m_layoutId; }
    bool HasLayout() const { return m_hasLayout; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetUpdateCount() const { return m_updates; }
    int GetRedrawCount() const { return m_redraws; }
    const std::vector<CFxDeviceReactor*>& GetReactors() const { return m_reactors; }

private:
    CFxDocument* m_document;
    CFxDrawContext* m_context = nullptr;
    OdDbObjectId m_layoutId;
    bool m_hasLayout = false;
    CFxView* m_maximizedView = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_updates = 0;
    int m_redraws = 0;
    std::vector<CFxDeviceReactor*> m_reactors;
};
