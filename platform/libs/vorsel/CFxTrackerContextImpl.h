#pragma once
// The tracker context of a document's drawing views for one event or one repaint: the views of
// the current layout, the view the cursor is in, the input point manager and, during a repaint,
// the painter of the view widget.

#include "CFxTrackerContext.h"

#include <QColor>

class CFxLayoutViews;

class CFxTrackerContextImpl : public CFxTrackerContext {
public:
    // views may be null (no drawing); painter is null outside a repaint.
    CFxTrackerContextImpl(CFxInputPointManager* manager, const CFxLayoutViews* views, CFxView* view,
                          QPainter* painter, const QColor& foreground = Qt::white)
        : m_manager(manager), m_views(views), m_view(view), m_painter(painter), m_foreground(foreground) {}

    CFxView* GetView() const override { return m_view; }
    CFxView* GetViewAt(int x, int y) const override;
    CFxInputPointManager* GetInputPointManager() const override { return m_manager; }
    QPainter* GetPainter() const override { return m_painter; }
    void DrawDrawable(const OdGiDrawable* drawable, bool allViews, bool highlighted) override;

private:
    void DrawInView(const OdGiDrawable* drawable, const CFxView* view, bool highlighted);

    CFxInputPointManager* m_manager;
    const CFxLayoutViews* m_views;
    CFxView* m_view;
    QPainter* m_painter;
    QColor m_foreground;
};
