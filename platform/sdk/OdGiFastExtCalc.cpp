/*
 * Draws a drawable into an extents sink of its own and adds the resulting box to those of earlier
 * calls.
 */
#include "OdGiFastExtCalc.h"

#include "OdGiContextForDbDatabase.h"
#include "OdGiExtentsSink.h"
#include "OdGiSinkWorldDraw.h"

void OdGiFastExtCalc::setContext(OdGiContextForDbDatabase* context) {
    m_context = context;
}

void OdGiFastExtCalc::draw(const OdGiDrawable* drawable) {
    if (!drawable)
        return;
    OdGiExtentsSink sink;
    OdGiSinkWorldDraw worldDraw(&sink);
    worldDraw.drawAll(drawable);
    m_extents.addExt(sink.extents());
}
