/*
 * Edits one property across a set of objects through a list whose rows are table records first and
 * texts after them. Painting or opening an invalid box runs Update, which reads the objects'
 * values, fills the model and picks the current row. A choice runs ApplyChoice, which turns the
 * row back into a value, writes it through WriteToObjects and invalidates the box. m_values runs
 * parallel to the texts after the records, so Update and ApplyChoice must both offset rows by the
 * model's record count.
 */
#include "CFxQtObjectPropertyComboBox.h"

#include "CFxDatabase.h"
#include "CFxPropertyBase.h"
#include "CFxRecordListModel.h"
#include "FxOpenObject.h"
#include "OdDbSymbolTable.h"

#include <QSignalBlocker>

#include <memory>

CFxQtObjectPropertyComboBox::CFxQtObjectPropertyComboBox(const CFxString& propertyGUID, QWidget* parent,
                                                         OdDbDatabase* database, bool flag)
    : CFxQtComboBox(parent), CFxUIControl(database, flag), m_guid(propertyGUID),
      m_entries(new CFxRecordListModel(this)) {
    SetLongListModel(m_entries);
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &CFxQtObjectPropertyComboBox::ApplyChoice);
}

void CFxQtObjectPropertyComboBox::SetProperty(const CFxPropertyDescription* property) {
    m_property = property;
    Invalidate();
}

const CFxPropertyDescription* CFxQtObjectPropertyComboBox::PropertyOf(const OdDbObject* object) const {
    if (m_property || !object)
        return m_property;
    return FindProperty(object, m_guid);
}

const CFxPropertyDescription* CFxQtObjectPropertyComboBox::FindProperty(const OdDbObject* object,
                                                                        const CFxString& guid) {
    if (!object)
        return nullptr;
    const CFxPropertyBasePtr protocol = CFxPropertyBase::cast(object);
    if (!protocol)
        return nullptr;
    // The collection is handed to the caller, so the unique_ptr below frees it on either way out;
    // the loop condition covers a pointer left null.
    CFxPropertyCollection* made = nullptr;
    protocol->CreatePropertyCollection(object, &made);
    const std::unique_ptr<CFxPropertyCollection> collection(made);
    // The descriptions belong to the protocol, not to the collection.
    for (int i = 0; collection && i < collection->GetCount(); ++i)
        if (collection->GetAt(i)->GetPropertyType().GetGUID() == guid)
            return collection->GetAt(i);
    return nullptr;
}

void CFxQtObjectPropertyComboBox::Update() {
    // Marked valid before the work, so an invalidation that arrives during it is kept for the next
    // paint.
    SetValid();
    const std::vector<Choice> choices = Choices();
    // The objects' common value; empty when they differ or none has the property.
    CFxVariant common;
    // A flag of its own is needed because an empty value is a real reading: an object without the
    // property followed by one valued "0" counts as varying.
    bool first = true;
    bool varies = false;
    for (const OdDbObjectId& id : GetIdArray()) {
        const OdDbObjectPtr object = id.openObject();
        const CFxPropertyDescription* property = PropertyOf(object.get());
        const CFxVariant value = property ? property->GetValue(object.get()) : CFxVariant();
        if (first)
            common = value;
        else if (value != common) {
            common = CFxVariant();
            varies = true;
            break;
        }
        first = false;
    }
    // The fixed choices follow the records; a common value found in neither follows them.
    const OdDbObjectId tableId = GetFxDatabase() ? RecordTableId() : OdDbObjectId();
    // A value that names a record is selected by that record's row and not matched with the fixed
    // choices, so a name found in both goes to the record.
    const OdDbObjectId commonRecord = RecordNamed(common, tableId);
    QStringList texts;
    m_values.clear();
    int current = -1;
    for (const Choice& choice : choices) {
        if (common.GetType() != CFxVariant::kEmpty && commonRecord.isNull() && current < 0 &&
            (choice.value == common || choice.text == common.GetString().toQString()))
            current = texts.size();
        texts << choice.text;
        m_values.push_back(choice.value);
    }
    if (current < 0 && commonRecord.isNull() && common.GetType() != CFxVariant::kEmpty) {
        current = texts.size();
        texts << common.GetString().toQString();
        m_values.push_back(common);
    }
    // Differing values show the varies text as an entry of its own, with no value behind it.
    if (varies && !GetVARIESString().isEmpty()) {
        current = texts.size();
        texts << GetVARIESString();
        m_values.push_back(CFxVariant());
    }
    // Keeps listeners of the box from seeing the index jump while the rows are replaced.
    const QSignalBlocker blocker(this);
    m_entries->Fill(tableId, texts);
    // Turns a position among the texts into a row: with 3 records, text 1 becomes row 4.
    if (current >= 0)
        current += m_entries->RecordCount();
    else
        current = m_entries->RowOf(commonRecord);
    setCurrentIndex(current);
    // A narrow palette cuts a long value ("255,128,0", a long layer name); the tip shows it whole.
    setToolTip(currentText());
}

OdDbObjectId CFxQtObjectPropertyComboBox::RecordNamed(const CFxVariant& value, const OdDbObjectId& tableId) {
    // A value that is not text, the empty one included, names no record.
    if (value.GetType() != CFxVariant::kString || tableId.isNull())
        return OdDbObjectId();
    const OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject());
    return table.isNull() ? OdDbObjectId() : table->getAt(value.GetString().toOdString());
}

void CFxQtObjectPropertyComboBox::ApplyChoice(int index) {
    const int records = m_entries->RecordCount();
    if (index < 0 || index >= records + static_cast<int>(m_values.size()))
        return;
    // The reverse of the offset in Update: with 3 records, row 2 gives that record's name and row
    // 4 gives m_values[1].
    const CFxVariant value = index < records ? CFxVariant::FromString(CFxString(m_entries->TextAt(index)))
                                             : m_values[size_t(index - records)];
    if (value.GetType() == CFxVariant::kEmpty)
        return; // the varies entry: nothing to write
    ValueModified();
    WriteToObjects(GetFxDatabase(), GetIdArray(), value,
                   [this](const OdDbObject* object) { return PropertyOf(object); });
    // The next paint reads the values back from the objects, so one that could not be opened shows
    // up as differing.
    Invalidate();
}

void CFxQtObjectPropertyComboBox::WriteProperty(OdDbDatabase* database, const std::vector<OdDbObjectId>& ids,
                                                const CFxString& propertyGUID, const CFxVariant& value) {
    WriteToObjects(database, ids, value,
                   [&propertyGUID](const OdDbObject* object) { return FindProperty(object, propertyGUID); });
}

void CFxQtObjectPropertyComboBox::WriteToObjects(
    OdDbDatabase* database, const std::vector<OdDbObjectId>& ids, const CFxVariant& value,
    const std::function<const CFxPropertyDescription*(const OdDbObject*)>& propertyOf) {
    // The choice is an undo step of its own, apart from the command that ran before, named by the
    // property it changes ("Undo Layer").
    if (auto* drawing = dynamic_cast<CFxDatabase*>(database)) {
        // Opened for reading just to name the step; the pointer goes out of scope before the loop
        // opens the same object for writing.
        const OdDbObjectPtr object = ids.empty() ? OdDbObjectPtr() : ids.front().openObject();
        const CFxPropertyDescription* first = object.isNull() ? nullptr : propertyOf(object.get());
        drawing->StartUndoRecord(first ? first->GetName() : CFxString(u"PROPERTY_VALUE"));
    }
    for (const OdDbObjectId& id : ids) {
        OdDbObjectPtr object;
        if (fxOpenObject(object, id, OdDb::kForWrite) != eOk)
            continue; // a locked or erased object keeps its value
        // Looked up for each object, as objects of different classes can have different
        // descriptions; one without the property is skipped.
        if (const CFxPropertyDescription* property = propertyOf(object.get()))
            property->SetValue(object.get(), value);
    }
}

void CFxQtObjectPropertyComboBox::paintEvent(QPaintEvent* event) {
    // The refill waits until the box is drawn, so several invalidations in a row cost one Update.
    if (!IsValid())
        Update();
    CFxQtComboBox::paintEvent(event);
}

void CFxQtObjectPropertyComboBox::showPopup() {
    // The list can be opened before a pending repaint has run.
    if (!IsValid())
        Update();
    CFxQtComboBox::showPopup();
}
