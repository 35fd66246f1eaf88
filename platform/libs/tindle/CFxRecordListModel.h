// The entries of a list that shows a drawing's records by name (the layer, line type and style
// boxes): each entry holds a record's id, and the record's name is read only when the entry shows
// or is searched, so a table of a million records lists them without reading a million names.
// Entries of their own text (a value that is no record, the varies text, fixed choices) follow
// the records.
#pragma once

#include "OdDbObjectId.h"

#include <QAbstractListModel>
#include <QStringList>

#include <vector>

class CFxRecordListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Lists the live records of a symbol table or the entries of a dictionary, in their order, then
    // the texts; a null id or one of another kind lists the texts alone.
    void Fill(const OdDbObjectId& containerId, const QStringList& texts = QStringList());
    // The number of record entries; the texts' entries follow them.
    int RecordCount() const { return int(m_ids.size()); }
    // The row of the record; -1 when it is not listed.
    int RowOf(const OdDbObjectId& id) const;
    // The record of the entry; null for a text's entry or a row out of range.
    OdDbObjectId IdAt(int row) const;
    // What the entry shows: the record's name or the text; empty for a row out of range.
    QString TextAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<OdDbObjectId> m_ids;
    QStringList m_names; // a dictionary's entry names, which its records do not hold
    QStringList m_texts;
};
