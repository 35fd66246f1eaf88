// The row of layout tabs at the bottom left of a drawing window: the Model tab first, then the
// drawing's sheets in tab order. Picking a tab, its context menu and the in-place rename never
// edit the drawing: they send the sheet-control command, and the tabs follow the drawing when
// the window rebuilds them at the idle prompt.
#pragma once

#include "OdDbObjectId.h"

#include <QString>
#include <QTabBar>

#include <cstddef>

class CFxDocument;
class CFxMenu;
class OdDbDatabase;

class CFxTabBar : public QTabBar {
    Q_OBJECT
public:
    CFxTabBar(CFxDocument* document, QWidget* parent);
    ~CFxTabBar() override;

    // The bar lives in the drawing SDK's heap, as the window that owns it expects.
    static void* operator new(std::size_t size);
    static void operator delete(void* block);

    // Rebuilds the tabs from the drawing's layout dictionary and fits the bar; sends nothing.
    void UpdateTabs();
    // The layout a tab stands for; null for no tab.
    OdDbObjectId LayoutIdAt(int index) const;
    // The context menu for the tab at index, which becomes the clicked tab; the caller owns it.
    CFxMenu* BuildContextMenu(int index);
    QSize tabSizeHint(int index) const override;

    // The name "New" gives a sheet: one past the highest "Layout<n>", or past the highest
    // "Sheet<n>" when that is as high or higher.
    static QString NewLayoutName(OdDbDatabase* database);
    // The integer at the start of the text: leading blanks, a sign and digits, 0 when there are
    // none; values beyond the int range stop at its ends.
    static int LeadingInteger(const QString& text);

public slots:
    void OnTabChanged(int index);
    void OnNewLayout();
    void OnFromTemplate();
    void OnDelete();
    void OnRename();
    void OnMoveCopy();
    void OnActivatePrevious();
    void OnActivateModel();
    void OnPageSetupManager();
    void OnPlot();
    void OnHide();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    OdDbDatabase* Database() const;
    void FitToWindow();
    void Activate(const OdString& layoutName);
    // Makes the active layout the previous one and activates the named layout.
    void SwitchTo(const OdString& layoutName);
    // Runs the menu macro of the entry as the command definition of that id.
    void RunMacro(const char* id, const char16_t* macro);

    CFxDocument* m_document;
    OdDbObjectId m_previousLayout;
    int m_clickedIndex = 0;
};
