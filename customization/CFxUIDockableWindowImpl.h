// A workspace's record of one palette of the main window: its object name (the key), title,
// allowed and current placement, and the dockable and visible flags. The record is bound to the
// live palette of its object name; the palette's widget is held weakly, so a record whose palette
// has gone is simply unbound.
#pragma once

#include "CFxString.h"
#include "FxModelRevision.h"

#include <QPointer>
#include <QWidget>

class CFxDockWidgetImpl;
class QDomElement;

class CFxUIDockableWindowImpl {
public:
    // Placement bits: Qt's dock areas, and a floating bit outside them.
    enum { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8, kFloating = 16, kAll = 31 };

    // Bound to the palette of that name when the main window has one.
    explicit CFxUIDockableWindowImpl(const CFxString& objectName, int availableOrientations = kAll);
    // A record of a live palette, with its allowed areas and visibility.
    explicit CFxUIDockableWindowImpl(CFxDockWidgetImpl* palette);
    virtual ~CFxUIDockableWindowImpl() = default;
    CFxUIDockableWindowImpl(const CFxUIDockableWindowImpl&) = delete;
    CFxUIDockableWindowImpl& operator=(const CFxUIDockableWindowImpl&) = delete;

    virtual bool IsVisible() const { return m_visible; }
    virtual void SetVisible(bool visible) { FxKeepValue(m_visible, visible); }
    virtual int GetAvailableOrientations() const { return m_available; }
    virtual int GetOrientation() const { return m_orientation; }
    // Stores the orientation only when it shares a bit with the available ones.
    virtual bool SetOrientation(int orientation);
    virtual bool IsDockable() const { return m_dockable; }
    virtual void SetDockable(bool dockable) { FxKeepValue(m_dockable, dockable); }
    virtual CFxString GetName() const { return m_name; }
    virtual CFxString GetObjectName() const { return m_objectName; }

    // Stores the name and binds the record to the main window's palette of that name (the last
    // one found); the record's name becomes its title.
    void BindByObjectName(const CFxString& objectName);
    void Bind(CFxDockWidgetImpl* palette);
    // The bound palette; null when unbound or when its widget is gone.
    CFxDockWidgetImpl* GetPalette() const { return m_paletteWidget ? m_palette : nullptr; }
    // Gives the bound dock widget the allowed areas and the visibility of the record.
    void ApplyToDockWidget();

    bool ReadXml(const QDomElement& element);
    bool WriteXml(QDomElement& element) const;

private:
    CFxDockWidgetImpl* m_palette = nullptr;
    QPointer<QWidget> m_paletteWidget;
    CFxString m_name;
    CFxString m_objectName;
    int m_available = kAll;
    int m_orientation = kFloating;
    bool m_dockable = true;
    bool m_visible = true;
};
