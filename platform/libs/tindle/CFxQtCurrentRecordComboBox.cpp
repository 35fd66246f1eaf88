#include "CFxQtCurrentRecordComboBox.h"

#include "CFxDatabase.h"
#include "CFxRecordListModel.h"
#include "CFxString.h"
#include "OdDbDatabase.h"

#include <QSignalBlocker>

CFxQtCurrentRecordComboBox::CFxQtCurrentRecordComboBox(QWidget* parent, OdDbDatabase* database, bool flag)
    : CFxQtComboBox(parent), CFxUIControl(database, flag), m_records(new CFxRecordListModel(this)) {
    SetLongListModel(m_records);
    setMinimumContentsLength(12);
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &CFxQtCurrentRecordComboBox::ApplyChoice);
}

void CFxQtCurrentRecordComboBox::Update() {
    SetValid();
    OdDbDatabase* database = GetFxDatabase();
    const QSignalBlocker blocker(this);
    m_records->Fill(database ? ContainerId(database) : OdDbObjectId());
    setCurrentIndex(database ? m_records->RowOf(CurrentId(database)) : -1);
}

void CFxQtCurrentRecordComboBox::ApplyChoice(int index) {
    OdDbDatabase* database = GetFxDatabase();
    const OdDbObjectId id = m_records->IdAt(index);
    if (!database || id.isNull())
        return;
    if (ApplyToSelection(database, m_records->TextAt(index))) {
        Invalidate();
        return;
    }
    // The choice is an undo step of its own, apart from the command that ran before.
    if (auto* fxDatabase = dynamic_cast<CFxDatabase*>(database))
        fxDatabase->StartUndoRecord(CFxString(u"SETVAR"));
    try {
        SetCurrentId(database, id);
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
