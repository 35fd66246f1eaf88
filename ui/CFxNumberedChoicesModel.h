#pragma once
// The choices of a numbered chooser in the Properties palette (a vertex, a control point, a fit
// point): the numbers 1 to n, and "*VARIES*" after them when the selected objects differ. Each
// row's text is made when the view asks for it, so that an entity of a million vertices fills its
// chooser as fast as one of three. Every row carries the same data, the property it chooses for.

#include <QAbstractListModel>
#include <QString>
#include <QVariant>

class CFxNumberedChoicesModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // The numbers 1 to count, then the text of varying values when one is given.
    void Reset(int count, const QString& varies, const QVariant& data);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    int m_count = 0;
    QString m_varies;
    QVariant m_data;
};
