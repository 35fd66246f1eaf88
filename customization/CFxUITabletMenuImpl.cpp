/*
 * Keeps a grid of command definitions as a vector of rows, in step with the row and column counts,
 * and holds a use for each filled cell. The two count setters grow and shrink the grid and SetCell
 * changes a single cell, so uses are taken and given back there and in the destructor. Reading and
 * importing first give the grid its shape, then fill it by position, and writing puts out the same
 * positions.
 */
#include "CFxUITabletMenuImpl.h"

#include "CFxUIItemDefinitionCollectionImpl.h"
#include "CFxUIItemDefinitionImpl.h"
#include "FxModelHelpers.h"

#include <QDomElement>

CFxUITabletMenuImpl::~CFxUITabletMenuImpl() {
    for (const auto& row : m_cells) {
        for (CFxUIItemDefinition* cell : row)
            FxReleaseUse(cell);
    }
}

// Divides instead of multiplying, so that large counts cannot overflow a product. With 25 columns
// the limit is 32766 / 25 = 1310 rows: 1310 rows (32750 cells) fit, 1311 (32775) do not. The test
// for zero columns comes first to keep the division valid.
bool CFxUITabletMenuImpl::Fits(long rows, long columns) {
    return rows >= 0 && columns >= 0 && (columns == 0 || rows <= kMaxCells / columns);
}

// A refused count leaves the grid as it was and notes no change.
bool CFxUITabletMenuImpl::SetRowCount(int rows) {
    if (!Fits(rows, m_columns))
        return false;
    // Rows go from the end, and their uses are given back before the pointers are lost; resize
    // alone would drop the pointers and leave the use counts too high.
    while (int(m_cells.size()) > rows) {
        for (CFxUIItemDefinition* cell : m_cells.back())
            FxReleaseUse(cell);
        m_cells.pop_back();
    }
    // Can only add rows by now. Each gets the current column count as its width, which GetCell and
    // SetCell rely on when they index.
    m_cells.resize(std::size_t(rows), std::vector<CFxUIItemDefinition*>(std::size_t(m_columns), nullptr));
    m_rows = rows;
    FxNoteModelChange();
    return true;
}

bool CFxUITabletMenuImpl::SetColumnCount(int columns) {
    if (!Fits(m_rows, columns))
        return false;
    // Without rows there is nothing to trim or widen; the count alone is kept and gives later rows
    // their width.
    for (auto& row : m_cells) {
        while (int(row.size()) > columns) {
            FxReleaseUse(row.back());
            row.pop_back();
        }
        row.resize(std::size_t(columns), nullptr);
    }
    m_columns = columns;
    FxNoteModelChange();
    return true;
}

CFxUIItemDefinition* CFxUITabletMenuImpl::GetCell(int row, int column) const {
    if (row < 0 || column < 0 || row >= m_rows || column >= m_columns)
        return nullptr;
    return m_cells[std::size_t(row)][std::size_t(column)];
}

// A null definition empties the cell. A position outside the grid changes nothing and gives false.
bool CFxUITabletMenuImpl::SetCell(int row, int column, CFxUIItemDefinition* definition) {
    if (row < 0 || column < 0 || row >= m_rows || column >= m_columns)
        return false;
    CFxUIItemDefinition*& cell = m_cells[std::size_t(row)][std::size_t(column)];
    FxReleaseUse(cell);
    FxAddUse(definition);
    cell = definition;
    FxNoteModelChange();
    return true;
}

void CFxUITabletMenuImpl::SetGroup(CFxUIGroup* group) {
    SetItemGroup(group);
    // Null without a group; cells whose definitions belong to another group are then left as they
    // are.
    auto* definitions =
        group ? dynamic_cast<CFxUIItemDefinitionCollectionImpl*>(group->GetItemDefinitions()) : nullptr;
    for (int row = 0; row < m_rows; ++row) {
        for (int column = 0; column < m_columns; ++column) {
            auto* cell = dynamic_cast<CFxUIItemDefinitionImpl*>(GetCell(row, column));
            if (!cell || cell->GetGroup() == group)
                continue;
            // A definition without a group joins this one itself, so no copy is needed.
            if (!cell->GetGroup()) {
                cell->SetGroup(group);
                continue;
            }
            if (!definitions)
                continue;
            // A copy that the group refuses (it has the id already) would belong to nobody: the
            // cell then keeps its definition.
            auto* copy = new CFxUIItemDefinitionImpl(*cell);
            if (!definitions->Add(copy)) {
                delete copy;
                continue;
            }
            copy->SetGroup(group);
            // Gives back the use of the other group's definition and takes one of the copy.
            SetCell(row, column, copy);
        }
    }
}

void CFxUITabletMenuImpl::SetShape(long rows, long columns) {
    // The grid is emptied first because each count is tested against the other one's current
    // value. Going from 100 rows of 10 to 10 rows of 1000, the new column count would be refused
    // while the 100 rows stood, as 32766 / 1000 allows only 32.
    SetRowCount(0);
    SetColumnCount(0);
    if (!Fits(rows, columns))
        return;
    SetColumnCount(int(columns));
    SetRowCount(int(rows));
}

// A null in the list uses up its cell, so that later definitions keep their places. Four
// definitions in a grid of 2 rows and 3 columns fill row 0 and the first cell of row 1.
void CFxUITabletMenuImpl::Fill(const std::vector<CFxUIItemDefinition*>& definitions) {
    std::size_t next = 0;
    for (int row = 0; row < m_rows; ++row) {
        for (int column = 0; column < m_columns && next < definitions.size(); ++column)
            SetCell(row, column, definitions[next++]);
    }
}

bool CFxUITabletMenuImpl::ReadXml(const QDomElement& element, CFxUIGroup* group) {
    SetShape(element.attribute(QStringLiteral("rows_num")).toLong(),
             element.attribute(QStringLiteral("columns_num")).toLong());
    // Rows and cells beyond the counts are dropped, missing ones stay empty, so that the grid
    // always has the shape the counts say.
    int row = 0;
    for (QDomElement rowElement = FxFirstChild(element, "row"); !rowElement.isNull() && row < m_rows;
         rowElement = rowElement.nextSiblingElement(QStringLiteral("row")), ++row) {
        int column = 0;
        for (QDomElement item = FxFirstChild(rowElement, "item"); !item.isNull() && column < m_columns;
             item = item.nextSiblingElement(QStringLiteral("item")), ++column)
            SetCell(row, column, FxFindDefinition(group, item.attribute(QStringLiteral("definition_ref"))));
    }
    SetObsolete(FxIsTrueAttribute(element, "obsolete"));
    return true;
}

bool CFxUITabletMenuImpl::WriteXml(QDomElement& parent) const {
    QDomDocument document = parent.ownerDocument();
    QDomElement element = document.createElement(QStringLiteral("menu"));
    parent.appendChild(element);
    element.setAttribute(QStringLiteral("rows_num"), m_rows);
    element.setAttribute(QStringLiteral("columns_num"), m_columns);
    for (int row = 0; row < m_rows; ++row) {
        QDomElement rowElement = document.createElement(QStringLiteral("row"));
        element.appendChild(rowElement);
        for (int column = 0; column < m_columns; ++column) {
            QDomElement item = document.createElement(QStringLiteral("item"));
            CFxUIItemDefinition* cell = GetCell(row, column);
            // An empty cell is written as well, since ReadXml places items by counting them:
            // leaving it out would shift the rest of the row to the left.
            item.setAttribute(QStringLiteral("definition_ref"), cell ? cell->GetId().toQString() : QString());
            rowElement.appendChild(item);
        }
    }
    if (IsObsolete())
        element.setAttribute(QStringLiteral("obsolete"), QStringLiteral("true"));
    return true;
}

bool CFxUITabletMenuImpl::ImportCui(const QDomElement& element, CFxUIGroup* group) {
    SetShape(element.attribute(QStringLiteral("Rows")).toLong(),
             element.attribute(QStringLiteral("Columns")).toLong());
    std::vector<CFxUIItemDefinition*> definitions;
    // Counted from the shape the grid really took: after refused counts this is 0 and no item is
    // read.
    const std::size_t cells = std::size_t(m_rows) * std::size_t(m_columns);
    for (QDomElement item = FxFirstChild(element, "TabletMenuItem");
         !item.isNull() && definitions.size() < cells;
         item = item.nextSiblingElement(QStringLiteral("TabletMenuItem"))) {
        const QDomElement macro = FxFirstChild(FxFirstChild(item, "MenuItem"), "MacroRef");
        // Pushed even when no definition is found, because Fill goes by position.
        definitions.push_back(FxFindDefinition(group, macro.attribute(QStringLiteral("MenuMacroID"))));
    }
    Fill(definitions);
    return true;
}
