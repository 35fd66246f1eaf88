#include "CFxQtCurrentRecordComboBox.h"

#include "CFxDatabase.h"
#include "CFxString.h"
#include "OdDbDatabase.h"
#include "OdDbDictionary.h"
#include "OdDbSymbolTable.h"
#include "OdDbSymbolTableRecord.h"

#include <QAbstractListModel>
#include <QListView>
#include <QSignalBlocker>

#include <algorithm>

// The entries of the box: a record's id each, its name read when the entry is shown or searched.
class CFxQtCurrentRecordComboBox::Records : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // The live records of a symbol table or the entries of a dictionary, in their order.
    void Fill(const OdDbObjectId& containerId) {
        beginResetModel();
        m_ids.clear();
        m_names.clear();
        const OdDbObjectPtr container = containerId.openObject();
        if (const auto* table = dynamic_cast<const OdDbSymbolTable*>(container.get())) {
            for (const OdDbObjectId& id : table->recordIds())
                if (!id.isNull() && !id.isErased())
                    m_ids.push_back(id);
        } else if (const auto* dictionary = dynamic_cast<const OdDbDictionary*>(container.get())) {
            // A dictionary names its entries itself.
            for (OdDbDictionaryIteratorPtr it = dictionary->newIterator(); !it->done(); it->next()) {
                m_ids.push_back(it->objectId());
                m_names << CFxString(it->name()).toQString();
            }
        }
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(m_ids.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return QVariant();
        return Name(index.row());
    }
    QString Name(int row) const {
        if (row < 0 || row >= int(m_ids.size()))
            return QString();
        if (row < m_names.size())
            return m_names.at(row);
        const OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(m_ids[size_t(row)].openObject());
        return record.isNull() ? QString() : CFxString(record->getName()).toQString();
    }
    const std::vector<OdDbObjectId>& Ids() const { return m_ids; }

private:
    std::vector<OdDbObjectId> m_ids;
    QStringList m_names; // of a dictionary's entries
};

CFxQtCurrentRecordComboBox::CFxQtCurrentRecordComboBox(QWidget* parent, OdDbDatabase* database, bool flag)
    : CFxQtComboBox(parent), CFxUIControl(database, flag), m_records(new Records(this)) {
    setModel(m_records);
    // The list's width and each entry's height are taken from the first entry, not measured
    // over every record.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    if (auto* list = qobject_cast<QListView*>(view()))
        list->setUniformItemSizes(true);
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &CFxQtCurrentRecordComboBox::ApplyChoice);
}

void CFxQtCurrentRecordComboBox::Update() {
    SetValid();
    OdDbDatabase* database = GetFxDatabase();
    const OdDbObjectId current = database ? CurrentId(database) : OdDbObjectId();
    const QSignalBlocker blocker(this);
    m_records->Fill(database ? ContainerId(database) : OdDbObjectId());
    const std::vector<OdDbObjectId>& ids = m_records->Ids();
    const auto at = std::find(ids.begin(), ids.end(), current);
    setCurrentIndex(at == ids.end() ? -1 : int(at - ids.begin()));
}

void CFxQtCurrentRecordComboBox::ApplyChoice(int index) {
    OdDbDatabase* database = GetFxDatabase();
    const std::vector<OdDbObjectId>& ids = m_records->Ids();
    if (!database || index < 0 || index >= static_cast<int>(ids.size()))
        return;
    if (ApplyToSelection(database, m_records->Name(index))) {
        Invalidate();
        return;
    }
    // The choice is an undo step of its own, apart from the command that ran before.
    if (auto* fxDatabase = dynamic_cast<CFxDatabase*>(database))
        fxDatabase->StartUndoRecord(CFxString(u"SETVAR"));
    try {
        SetCurrentId(database, ids[std::size_t(index)]);
    } catch (const OdError&) {
        // A record erased since the list was filled stays not current.
    }
    Invalidate();
}

void CFxQtCurrentRecordComboBox::paintEvent(QPaintEvent* event) {
    if (!IsValid())
        Update();
    CFxQtComboBox::paintEvent(event);
}

void CFxQtCurrentRecordComboBox::showPopup() {
    if (!IsValid())
        Update();
    CFxQtComboBox::showPopup();
}
