#include "CFxQtCurrentRecordComboBox.h"

#include "CFxDatabase.h"
#include "CFxString.h"
#include "OdDbDatabase.h"
#include "OdDbDictionary.h"
#include "OdDbSymbolTable.h"
#include "OdDbSymbolTableRecord.h"

#include <QSignalBlocker>

namespace {

struct Record {
    QString name;
    OdDbObjectId id;
};

// The live records of a symbol table or the entries of a dictionary, in their order.
std::vector<Record> Records(const OdDbObjectId& containerId) {
    std::vector<Record> records;
    const OdDbObjectPtr container = containerId.openObject();
    if (const auto* table = dynamic_cast<const OdDbSymbolTable*>(container.get())) {
        for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
            const OdDbSymbolTableRecordPtr record = it->getRecord();
            if (!record.isNull())
                records.push_back({CFxString(record->getName()).toQString(), record->objectId()});
        }
    } else if (const auto* dictionary = dynamic_cast<const OdDbDictionary*>(container.get())) {
        for (OdDbDictionaryIteratorPtr it = dictionary->newIterator(); !it->done(); it->next())
            records.push_back({CFxString(it->name()).toQString(), it->objectId()});
    }
    return records;
}

} // namespace

CFxQtCurrentRecordComboBox::CFxQtCurrentRecordComboBox(QWidget* parent, OdDbDatabase* database, bool flag)
    : CFxQtComboBox(parent), CFxUIControl(database, flag) {
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &CFxQtCurrentRecordComboBox::ApplyChoice);
}

void CFxQtCurrentRecordComboBox::Update() {
    SetValid();
    OdDbDatabase* database = GetFxDatabase();
    const std::vector<Record> records = database ? Records(ContainerId(database)) : std::vector<Record>();
    const OdDbObjectId current = database ? CurrentId(database) : OdDbObjectId();
    const QSignalBlocker blocker(this);
    clear();
    m_ids.clear();
    m_names.clear();
    int currentIndex = -1;
    for (const Record& record : records) {
        if (record.id == current)
            currentIndex = count();
        addItem(record.name);
        m_ids.push_back(record.id);
        m_names << record.name;
    }
    setCurrentIndex(currentIndex);
}

void CFxQtCurrentRecordComboBox::ApplyChoice(int index) {
    OdDbDatabase* database = GetFxDatabase();
    if (!database || index < 0 || index >= static_cast<int>(m_ids.size()))
        return;
    if (ApplyToSelection(database, m_names.at(index))) {
        Invalidate();
        return;
    }
    // The choice is an undo step of its own, apart from the command that ran before.
    if (auto* fxDatabase = dynamic_cast<CFxDatabase*>(database))
        fxDatabase->StartUndoRecord(CFxString(u"SETVAR"));
    try {
        SetCurrentId(database, m_ids[std::size_t(index)]);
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
