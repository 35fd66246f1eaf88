/*
 * Presents a container's records, followed by free texts, as one flat list model. Fill takes a
 * snapshot of the ids, and the lookups work on that snapshot until the next Fill. TextAt serves
 * data for the display, edit and tooltip roles, and opens a table record only when its name is
 * asked for.
 */
#include "CFxRecordListModel.h"

#include "CFxString.h"
#include "OdDbDictionary.h"
#include "OdDbSymbolTable.h"
#include "OdDbSymbolTableRecord.h"

#include <algorithm>

void CFxRecordListModel::Fill(const OdDbObjectId& containerId, const QStringList& texts) {
    // The reset brackets the whole refill, because views must drop their old indexes before the
    // rows change.
    beginResetModel();
    m_ids.clear();
    m_names.clear();
    m_texts = texts;
    const OdDbObjectPtr container = containerId.isNull() ? OdDbObjectPtr() : containerId.openObject();
    if (const auto* table = dynamic_cast<const OdDbSymbolTable*>(container.get())) {
        const std::vector<OdDbObjectId>& ids = table->recordIds();
        m_ids.reserve(ids.size());
        for (const OdDbObjectId& id : ids)
            if (!id.isNull() && !id.isErased())
                m_ids.push_back(id);
    } else if (const auto* dictionary = dynamic_cast<const OdDbDictionary*>(container.get())) {
        // Ids and names are added in pairs, so a row finds both at the same position.
        for (OdDbDictionaryIteratorPtr it = dictionary->newIterator(); !it->done(); it->next()) {
            m_ids.push_back(it->objectId());
            m_names << CFxString(it->name()).toQString();
        }
    }
    endResetModel();
}

int CFxRecordListModel::RowOf(const OdDbObjectId& id) const {
    if (id.isNull())
        return -1;
    const auto at = std::find(m_ids.begin(), m_ids.end(), id);
    return at == m_ids.end() ? -1 : int(at - m_ids.begin());
}

OdDbObjectId CFxRecordListModel::IdAt(int row) const {
    return row >= 0 && row < RecordCount() ? m_ids[size_t(row)] : OdDbObjectId();
}

QString CFxRecordListModel::TextAt(int row) const {
    if (row < 0 || row >= rowCount())
        return QString();
    // Text rows start after the records: with 5 records, row 7 is text 2.
    if (row >= RecordCount())
        return m_texts.at(row - RecordCount());
    // For a symbol table m_names is empty, so its rows go on to open the record.
    if (row < m_names.size())
        return m_names.at(row);
    // A record erased since the list was filled shows no name until the list is filled again.
    const OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(m_ids[size_t(row)].openObject());
    return record.isNull() ? QString() : CFxString(record->getName()).toQString();
}

int CFxRecordListModel::rowCount(const QModelIndex& parent) const {
    // A flat list has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : RecordCount() + m_texts.size();
}

QVariant CFxRecordListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole))
        return QVariant();
    return TextAt(index.row());
}
