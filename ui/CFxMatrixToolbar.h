// The Tool Matrix palette: holds toolbars of the UI model inside itself, either as one scrolling
// list with a header per toolbar (extended view) or as columns of button groups (small view), whose
// overflow columns open and close with arrow buttons.
#pragma once

#include "CFxString.h"
#include "CFxUIControl.h"

#include <QList>
#include <QWidget>

class CFxMatrixToolbarEntry;
class CFxMatrixToolbarWidget;
class CFxToolBarImpl;
class CFxUIToolbarItem;
class QFrame;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

class CFxMatrixToolbar : public QWidget, public CFxUIControl {
    Q_OBJECT
public:
    static constexpr int kColumnGap = 3;
    static constexpr int kSingleColumnWidth = 96;
    static constexpr int kMinimumHostHeight = 100;

    explicit CFxMatrixToolbar(QWidget* parent = nullptr);
    ~CFxMatrixToolbar() override;

    // Dragging a main-window toolbar in; all points are global.
    // Whether the point lies on the palette or on one of its overflow columns, shown or not.
    virtual bool IsPointInside(const QPoint& global) const;
    // Hides the line that marks the insertion point and takes it out of every layout.
    virtual void HideDropIndicator();
    // Shows the line where a toolbar dropped at the point would go; false when there is no place.
    bool ShowDropIndicator(const QPoint& global);
    // Scrolls the extended view near its top and bottom edges, then shows the insertion point;
    // true when one is shown.
    virtual bool DragOver(const QPoint& global, CFxToolBarImpl* toolbar);
    // Takes the toolbar into the matrix where the point says; its main-window toolbar hides.
    virtual bool DropToolbar(const QPoint& global, CFxToolBarImpl* toolbar);
    virtual bool IsSmallView() const { return m_smallView; }
    // Whether the window that hosts the palette is shown.
    virtual bool IsToolbarHostVisible() const;

    // Entries, one per toolbar item, known by the item's UID.
    virtual CFxMatrixToolbarEntry* FindToolbar(const CFxString& uid) const;
    // Invokable by name for the profile's per-toolbar entries; -1 for a UID not in the matrix.
    Q_INVOKABLE int FindToolbarIndex(const CFxString& uid) const;
    virtual CFxMatrixToolbarEntry* AddToolbar(CFxUIToolbarItem* item, int index);
    virtual void ShowToolbar(const CFxString& uid, bool visible);
    virtual void RemoveToolbar(const CFxString& uid);
    void SyncToolbar(const CFxString& uid);
    void SuspendUpdates(bool suspend, bool rebuildIfPending);

    // Invokable by name for the toolbar icon size of the display preferences.
    Q_INVOKABLE void UpdateGeometry();
    void UpdateArrowIcon();
    void UpdateHostSize();
    // Rebuilds the layout; a given changed widget is the only one measured anew.
    void Relayout(QWidget* changed = nullptr);

    // Width of one small-view column without gap; cached per icon width.
    static int BaseColumnWidth();
    static int ExtendedMinWidth();

    int ColumnCount() const { return m_columnCount; }
    void SetColumnCount(int count) { m_columnCount = count; }
    const QList<QWidget*>& Columns() const { return m_columns; }
    const QList<QToolButton*>& ColumnButtons() const { return m_columnButtons; }
    const QList<CFxMatrixToolbarEntry*>& Entries() const { return m_entries; }
    QToolButton* ToggleButton() const { return m_toggleButton; }
    QFrame* BottomLine() const { return m_bottomLine; }
    QFrame* DropIndicator() const { return m_dropIndicator; }
    QScrollArea* ScrollArea() const { return m_scrollArea; }
    bool IsTabified() const { return m_tabified; }

public slots:
    void setSmallView(bool smallView);
    void toggleSmallView();
    void onDockWidgetTopLevel(bool toplevel);
    void onDockWidgetTabified(bool tabified);
    void visibilityChanged(bool visible);
    void toggleColumn();
    void positionChanged(QPoint fromPos, QPoint toPos);
    void hideToolbarWidgetWrap();
    void OnContextMenuRequested(QPoint pos);

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Where a dropped toolbar goes: next to the nearest toolbar widget (null when none is
    // visible), before or after it; not found when the point is off the palette.
    struct DropTarget {
        bool found = false;
        CFxMatrixToolbarWidget* widget = nullptr;
        bool before = false;
    };
    DropTarget FindDropTarget(const QPoint& global) const;
    void AutoScroll(const QPoint& global);
    // Takes the toolbar's present entry out of the list for reuse, or makes a new one.
    CFxMatrixToolbarEntry* TakeOrCreateEntry(CFxUIToolbarItem* item);
    CFxMatrixToolbarEntry* NewEntry(CFxUIToolbarItem* item);

    QWidget* Host() const;
    bool IsFloating() const;
    int DockArea() const;
    // Changes the view (a small view is refused while tabified) with icon and rebuild.
    void ApplyView(bool smallView);
    void SetTabified(bool tabified);
    // The view and column count kept in the current profile.
    void RestorePreferences();
    void StorePreferences() const;
    void SetHostSize(int minWidth, int minHeight, int maxWidth, int maxHeight);
    void ClearLayout();
    void BuildExtended();
    void BuildColumns(QWidget* changed);
    void PositionOverflowColumns();
    QWidget* NewOverflowColumn(QVBoxLayout** inner);
    QToolButton* NewColumnButton(QWidget* column);

    QList<CFxMatrixToolbarEntry*> m_entries;
    QToolButton* m_toggleButton;
    QFrame* m_bottomLine;
    QFrame* m_dropIndicator;
    QScrollArea* m_scrollArea = nullptr;
    QList<QWidget*> m_columns;
    QList<QToolButton*> m_columnButtons;
    QList<bool> m_wasVisible;
    int m_columnCount = 0;
    bool m_smallView = false;
    bool m_lastToggledSmall = false;
    bool m_tabified = false;
    bool m_tabifyRebuild = true;
    bool m_firstShow = true;
    bool m_suspended = false;
    bool m_rebuildPending = false;
};
