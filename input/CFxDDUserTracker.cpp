#include "CFxDDUserTracker.h"

#include "OdGiWorldDraw.h"

#include <algorithm>

bool CFxDDUserTracker::TransientView::add(OdGiDrawable* drawable, OdGsModel*) {
    if (!drawable || std::find(drawables.begin(), drawables.end(), drawable) != drawables.end())
        return false;
    drawables.push_back(drawable);
    return true;
}

bool CFxDDUserTracker::TransientView::erase(OdGiDrawable* drawable) {
    const auto found = std::find(drawables.begin(), drawables.end(), drawable);
    if (found == drawables.end())
        return false;
    drawables.erase(found);
    return true;
}

bool CFxDDUserTracker::Shown::worldDraw(OdGiWorldDraw* worldDraw) const {
    for (OdGiDrawable* drawable : m_view.drawables)
        worldDraw->geometry().draw(drawable);
    return true;
}

CFxDDUserTracker::~CFxDDUserTracker() {
    if (!m_added || !m_tracker)
        return;
    // The request is over either way: a tracker that fails to take its drawables back leaves
    // them with a view that goes away now.
    try {
        m_tracker->removeDrawables(&m_view);
    } catch (...) {
    }
}

const OdGiDrawable* CFxDDUserTracker::drawable() const {
    if (!m_tracker)
        return CFxDWGDirectTracker::drawable();
    if (!m_added) {
        m_added = true;
        m_tracker->addDrawables(&m_view);
    }
    return &m_shown;
}
