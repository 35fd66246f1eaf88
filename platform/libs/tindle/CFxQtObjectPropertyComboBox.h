// The shared part of the combo boxes that edit one property of drawing objects on their own: the
// layer, line type, line weight, plot style and colour editors of the properties palette. They act
// on the ids override when one is set, else on the active drawing's main selection set. The list
// holds the subclass's choices; the current entry is the objects' common value, and a common
// value that is not among the choices is appended. When their values differ, a last entry with
// the varies text is current (none when that text is empty). Choosing an entry writes its value
// into every object that opens for writing; the varies entry writes nothing. A box over a symbol
// table (layers, line types) lists the records by id and reads a name only when its entry shows.
#pragma once

#include "CFxQtComboBox.h"
#include "CFxUIControl.h"
#include "CFxVariant.h"

#include <QString>

#include <functional>
#include <vector>

class CFxPropertyDescription;
class CFxRecordListModel;
class OdDbObject;

class CFxQtObjectPropertyComboBox : public CFxQtComboBox, public CFxUIControl {
    Q_OBJECT
public:
    // propertyGUID: the type GUID of the property edited, looked up in each object's protocol
    // unless a description is given (SetProperty).
    CFxQtObjectPropertyComboBox(const CFxString& propertyGUID, QWidget* parent, OdDbDatabase* database,
                                bool flag);

    QWidget* GetWidget() override { return this; }
    // Refills the list from the drawing and the objects' values.
    void Update() override;
    // The description to read and write instead of the one found by GUID; null returns to that.
    void SetProperty(const CFxPropertyDescription* property);
    const CFxPropertyDescription* GetProperty() const { return m_property; }

    // Writes the value of the entry at that index into the objects; what the user's choice runs.
    void ApplyChoice(int index);
    // Writes the value of the property of that type GUID into every object that opens for write,
    // as one undo step of the drawing; a locked or erased object keeps its value. What a box
    // that is no property editor of its own runs to edit the selected objects.
    static void WriteProperty(OdDbDatabase* database, const std::vector<OdDbObjectId>& ids,
                              const CFxString& propertyGUID, const CFxVariant& value);

protected:
    struct Choice {
        QString text;
        CFxVariant value;
    };
    // The fixed choices, listed after the records.
    virtual std::vector<Choice> Choices() { return {}; }
    // The symbol table whose records lead the list, each by its name as a text value; null for none.
    virtual OdDbObjectId RecordTableId() { return OdDbObjectId(); }
    // The property of an object: the given description, else the one of the GUID in its
    // protocol; null when it has none.
    const CFxPropertyDescription* PropertyOf(const OdDbObject* object) const;
    // A list that is invalid is refilled before it shows.
    void paintEvent(QPaintEvent* event) override;
    void showPopup() override;

private:
    // The description of the property of that GUID in the object's protocol; null when it has none.
    static const CFxPropertyDescription* FindProperty(const OdDbObject* object, const CFxString& guid);
    static void
    WriteToObjects(OdDbDatabase* database, const std::vector<OdDbObjectId>& ids, const CFxVariant& value,
                   const std::function<const CFxPropertyDescription*(const OdDbObject*)>& propertyOf);

    CFxString m_guid;
    const CFxPropertyDescription* m_property = nullptr;
    // The live record of the table that a text value names; null for none.
    static OdDbObjectId RecordNamed(const CFxVariant& value, const OdDbObjectId& tableId);

    CFxRecordListModel* m_entries;    // the list's entries, owned by the box
    std::vector<CFxVariant> m_values; // the value behind each entry after the records
};
