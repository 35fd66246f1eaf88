// A tablet menu: a grid of command definitions, one per cell of a digitizer overlay, of at most
// 32766 cells. Each filled cell holds one use of its definition. Nothing picks cells from a tablet;
// the model keeps, reads, writes and imports the grids.
#pragma once

#include "CFxUI.h"
#include "CFxUIItem.h"

#include <vector>

class QDomElement;

class CFxUITabletMenuImpl : public CFxUIItemOf<CFxUITabletMenu> {
public:
    static const int kMaxCells = 32766;

    CFxUITabletMenuImpl() = default;
    CFxUITabletMenuImpl(const CFxUITabletMenuImpl&) = delete;
    CFxUITabletMenuImpl& operator=(const CFxUITabletMenuImpl&) = delete;
    // Releases the uses of the filled cells, so that the counts balance when a group goes.
    ~CFxUITabletMenuImpl() override;

    int GetRowCount() const override { return m_rows; }
    bool SetRowCount(int rows) override;
    int GetColumnCount() const override { return m_columns; }
    bool SetColumnCount(int columns) override;
    CFxUIItemDefinition* GetCell(int row, int column) const override;
    bool SetCell(int row, int column, CFxUIItemDefinition* definition) override;
    // Joins the group; cells of another group's definitions take copies added to this group.
    virtual void SetGroup(CFxUIGroup* group);

    // A "menu" element of "tablet_menus"; the grid always takes the shape of the counts.
    bool ReadXml(const QDomElement& element, CFxUIGroup* group);
    bool WriteXml(QDomElement& parent) const;
    // A CUI "TabletMenu" element, its items filling the cells row by row.
    bool ImportCui(const QDomElement& element, CFxUIGroup* group);

private:
    // Takes counts from a file: counts of a grid the model cannot hold give an empty grid.
    void SetShape(long rows, long columns);
    // Fills the cells row by row from the definitions; missing ones stay empty.
    void Fill(const std::vector<CFxUIItemDefinition*>& definitions);
    static bool Fits(long rows, long columns);

    int m_rows = 0;
    int m_columns = 0;
    std::vector<std::vector<CFxUIItemDefinition*>> m_cells;
};
