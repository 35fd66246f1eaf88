/*
 * Draws a drawable with the repaint's painter, in the cursor's view or once in each layout view,
 * clipped to that view's screen rectangle.
 */
#include "CFxTrackerContextImpl.h"

#include "CFxLayoutViews.h"
#include "CFxViewPainter.h"

#include <QPainter>

CFxView* CFxTrackerContextImpl::GetViewAt(int x, int y) const {
    return m_views ? m_views->GetViewAt(x, y) : nullptr;
}

void CFxTrackerContextImpl::DrawDrawable(const OdGiDrawable* drawable, bool allViews, bool highlighted) {
    if (!m_painter || !drawable)
        return;
    if (!allViews || !m_views) {
        if (m_view)
            DrawInView(drawable, m_view, highlighted);
        return;
    }
    for (const auto& view : m_views->GetViews())
        DrawInView(drawable, view.get(), highlighted);
}

void CFxTrackerContextImpl::DrawInView(const OdGiDrawable* drawable, const CFxView* view, bool highlighted) {
    m_painter->save();
    m_painter->setClipRect(view->GetScreenRect());
    CFxViewPainter painter(m_painter, view, m_foreground);
    painter.SetDashed(highlighted);
    // DrawDrawable flushes its batches before it returns, so the lines are painted while this
    // view's clip holds; the local painter is destroyed only after restore.
    painter.DrawDrawable(drawable);
    m_painter->restore();
}
