#include "CFxMatrixToolbar.h"

bool CFxMatrixToolbar::IsPointInside(const QPoint& global) const {
    return isVisible() && rect().contains(mapFromGlobal(global));
}

bool CFxMatrixToolbar::DragOver(const QPoint&, CFxToolBarImpl*) {
    return false;
}

void CFxMatrixToolbar::DropToolbar(const QPoint&, CFxToolBarImpl*) {}

bool CFxMatrixToolbar::FindToolbar(const CFxString&) const {
    return false;
}

void CFxMatrixToolbar::AddToolbar(CFxUIToolbarItem*, int) {}

void CFxMatrixToolbar::ShowToolbar(const CFxString&, bool) {}

void CFxMatrixToolbar::RemoveToolbar(const CFxString&) {}
