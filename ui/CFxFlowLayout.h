// A layout of equally sized square cells in rows that wrap at the available width; the parent
// widget always takes the height of its rows. The Tool Matrix lays out its toolbar buttons with it.
#pragma once

#include <QLayout>
#include <QList>

class CFxFlowLayout : public QLayout {
public:
    // margin on all four sides, hSpacing between columns, vSpacing between rows; a negative cellSize
    // measures a tool button of the current toolbar icon size.
    CFxFlowLayout(QWidget* parent, int margin, int hSpacing, int vSpacing, int cellSize);
    ~CFxFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return m_items.size(); }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

    QSize CellSize() const;
    int ColumnCount(int width) const;
    int RowCount(int width) const;
    int VisibleItemCount() const;
    // Places the visible items and returns the height they need.
    int DoLayout(const QRect& rect);

private:
    int m_cellSize;
    int m_vSpacing;
    QList<QLayoutItem*> m_items;
    // The measured tool button, kept for the icon size and view it was measured for: measuring
    // builds a widget, and every layout pass asks for the cell several times.
    mutable QSize m_measuredCell;
    mutable QSize m_measuredIconSize;
    mutable bool m_measuredSmallView = false;
};
