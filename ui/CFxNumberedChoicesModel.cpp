/*
 * Computes rows on demand from a count, one optional extra text and one shared data value.
 */
#include "CFxNumberedChoicesModel.h"

#include <algorithm>

void CFxNumberedChoicesModel::Reset(int count, const QString& varies, const QVariant& data) {
    beginResetModel();
    m_count = std::max(count, 0);
    m_varies = varies;
    m_data = data;
    endResetModel();
}

int CFxNumberedChoicesModel::rowCount(const QModelIndex& parent) const {
    // A flat list has no rows below a valid index. Count 3 with a varies text gives 4 rows: 1, 2,
    // 3 and the text at row 3.
    return parent.isValid() ? 0 : m_count + (m_varies.isEmpty() ? 0 : 1);
}

QVariant CFxNumberedChoicesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        return index.row() < m_count ? QString::number(index.row() + 1) : m_varies;
    case Qt::UserRole:
        return m_data;
    default:
        return QVariant();
    }
}
