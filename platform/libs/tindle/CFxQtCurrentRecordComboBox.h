// The shared part of the toolbar boxes that choose a current record of the active drawing (the
// current layer, text style, dimension style, multiline style or table style): the list holds the
// drawing's records by name, the current entry is the drawing's current record, and choosing an
// entry makes that record current (the layer box gives a selection the layer instead). Without a
// drawing the list is empty. The list holds the records' ids and reads a record's name only when
// its entry shows, so a drawing of a million layers opens the list at once.
#pragma once

#include "CFxQtComboBox.h"
#include "CFxUIControl.h"
#include "OdDbObjectId.h"

class CFxRecordListModel;

class CFxQtCurrentRecordComboBox : public CFxQtComboBox, public CFxUIControl {
    Q_OBJECT
public:
    CFxQtCurrentRecordComboBox(QWidget* parent, OdDbDatabase* database, bool flag);

    QWidget* GetWidget() override { return this; }
    // Refills the list from the drawing.
    void Update() override;
    // Makes the record of the entry at that index current; what the user's choice runs.
    void ApplyChoice(int index);

    // Records made, erased, renamed or made current while the drawing is open (by a command, a
    // script, LISP or an automation client) refresh the list at its next paint.
    void objectAppended(const OdDbDatabase* database, const OdDbObject* object) override;
    void objectUnAppended(const OdDbDatabase* database, const OdDbObject* object) override;
    void objectReAppended(const OdDbDatabase* database, const OdDbObject* object) override;
    void objectModified(const OdDbDatabase* database, const OdDbObject* object) override;
    void objectErased(const OdDbDatabase* database, const OdDbObject* object, bool erased) override;
    void headerSysVarChanged(const OdDbDatabase* database, const OdString& name) override;

protected:
    // The records' container: a symbol table or a dictionary; null when the drawing has none.
    virtual OdDbObjectId ContainerId(OdDbDatabase* database) = 0;
    // The current record's id; null when the drawing keeps none.
    virtual OdDbObjectId CurrentId(OdDbDatabase* database) = 0;
    // Makes the record current; false when the drawing keeps no current record of this kind.
    virtual bool SetCurrentId(OdDbDatabase* database, const OdDbObjectId& id) = 0;
    // Gives the chosen record (by its name) to the selected objects in place of making it
    // current; false when the box does not edit objects or nothing is selected.
    virtual bool ApplyToSelection(OdDbDatabase*, const QString&) { return false; }
    void paintEvent(QPaintEvent* event) override;
    void showPopup() override;

private:
    // Invalidates the box when the object is its container or one of its records.
    void RecordsChanged(const OdDbObject* object);

    CFxRecordListModel* m_records; // the list's entries, owned by the box
    OdDbObjectId m_container;      // of the drawing the list was last filled from
};
