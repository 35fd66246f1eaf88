// The Tool Matrix palette: a panel that hosts toolbars of the model in columns. This is its least
// form, the calls that the toolbars, flyouts and toolbar items make of it, each with a neutral
// answer; the palette itself grows it.
#pragma once

#include "CFxString.h"

#include <QWidget>

class CFxToolBarImpl;
class CFxUIToolbarItem;

class CFxMatrixToolbar : public QWidget {
    Q_OBJECT
public:
    explicit CFxMatrixToolbar(QWidget* parent = nullptr) : QWidget(parent) {}

    // Whether a global point lies on the palette.
    virtual bool IsPointInside(const QPoint& global) const;
    // Drop indicator of a toolbar dragged over the palette.
    virtual void HideDropIndicator() {}
    // A toolbar is dragged over the point; true when the palette takes the move.
    virtual bool DragOver(const QPoint& global, CFxToolBarImpl* toolbar);
    // A toolbar is dropped at the point and moves into the palette.
    virtual void DropToolbar(const QPoint& global, CFxToolBarImpl* toolbar);
    // Whether the palette shows its toolbars in the small view.
    virtual bool IsSmallView() const { return false; }
    // Whether the window that hosts the palette is shown.
    virtual bool IsToolbarHostVisible() const { return isVisible(); }

    // Entries, one per toolbar item, known by the item's UID.
    virtual bool FindToolbar(const CFxString& uid) const;
    virtual void AddToolbar(CFxUIToolbarItem* item, int index);
    virtual void ShowToolbar(const CFxString& uid, bool visible);
    virtual void RemoveToolbar(const CFxString& uid);
};
