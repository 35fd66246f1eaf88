/*
 * Hands the event to QObject's own filter, whose false answer lets it go on to its target.
 */
#include "CFxEventFilter.h"

bool CFxEventFilter::eventFilter(QObject* watched, QEvent* event) {
    return QObject::eventFilter(watched, event);
}
