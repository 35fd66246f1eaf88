#include "CFxQtCurrentRecordComboBox.h"

#include "CFxDatabase.h"
#include "CFxRecordListModel.h"
#include "CFxString.h"
#include "OdDbDatabase.h"
#include "OdDbObject.h"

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
    m_container = database ? ContainerId(database) : OdDbObjectId();
    m_records->Fill(m_container);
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

// A list not filled since it was last invalidated is filled afresh anyway: only a change to a
// filled list's container or records marks it again.
void CFxQtCurrentRecordComboBox::RecordsChanged(const OdDbObject* object) {
    if (!IsValid() || !object || m_container.isNull())
        return;
    if (object->objectId() == m_container || object->ownerId() == m_container)
        Invalidate();
}

void CFxQtCurrentRecordComboBox::objectAppended(const OdDbDatabase*, const OdDbObject* object) {
    RecordsChanged(object);
}

void CFxQtCurrentRecordComboBox::objectUnAppended(const OdDbDatabase*, const OdDbObject* object) {
    RecordsChanged(object);
}

void CFxQtCurrentRecordComboBox::objectReAppended(const OdDbDatabase*, const OdDbObject* object) {
    RecordsChanged(object);
}

void CFxQtCurrentRecordComboBox::objectModified(const OdDbDatabase* database, const OdDbObject* object) {
    CFxUIControl::objectModified(database, object);
    RecordsChanged(object);
}

void CFxQtCurrentRecordComboBox::objectErased(const OdDbDatabase*, const OdDbObject* object, bool) {
    RecordsChanged(object);
}

// The current record is a header variable of the drawing (CLAYER, TEXTSTYLE ...).
void CFxQtCurrentRecordComboBox::headerSysVarChanged(const OdDbDatabase*, const OdString&) {
    if (IsValid())
        Invalidate();
}
