// The toolbar boxes that choose the current layer, text style, dimension style, multiline style
// and table style of the active drawing, and the colour box of the toolbar (it edits the colour
// of the selected objects, as the properties palette's does).
#pragma once

#include "CFxQtCurrentRecordComboBox.h"
#include "CFxQtPropertyColorComboBox.h"

class CFxQtDetailedLayerComboBox : public CFxQtCurrentRecordComboBox {
    Q_OBJECT
public:
    CFxQtDetailedLayerComboBox(QWidget* parent = nullptr, OdDbDatabase* database = nullptr, bool flag = false)
        : CFxQtCurrentRecordComboBox(parent, database, flag) {}

protected:
    OdDbObjectId ContainerId(OdDbDatabase* database) override;
    OdDbObjectId CurrentId(OdDbDatabase* database) override;
    bool SetCurrentId(OdDbDatabase* database, const OdDbObjectId& id) override;
    // With objects selected the choice moves them onto the layer, as the properties palette's
    // layer row does, and the current layer stays.
    bool ApplyToSelection(OdDbDatabase* database, const QString& name) override;
};

class CFxQtTextStyleCombobox : public CFxQtCurrentRecordComboBox {
    Q_OBJECT
public:
    CFxQtTextStyleCombobox(QWidget* parent = nullptr, OdDbDatabase* database = nullptr, bool flag = false)
        : CFxQtCurrentRecordComboBox(parent, database, flag) {}

protected:
    OdDbObjectId ContainerId(OdDbDatabase* database) override;
    OdDbObjectId CurrentId(OdDbDatabase* database) override;
    bool SetCurrentId(OdDbDatabase* database, const OdDbObjectId& id) override;
};

class CFxQtDimStyleCombobox : public CFxQtCurrentRecordComboBox {
    Q_OBJECT
public:
    CFxQtDimStyleCombobox(QWidget* parent = nullptr, OdDbDatabase* database = nullptr, bool flag = false)
        : CFxQtCurrentRecordComboBox(parent, database, flag) {}

protected:
    OdDbObjectId ContainerId(OdDbDatabase* database) override;
    OdDbObjectId CurrentId(OdDbDatabase* database) override;
    bool SetCurrentId(OdDbDatabase* database, const OdDbObjectId& id) override;
};

// The drawing keeps no current multiline style: the box lists the styles only.
class CFxQtRichLineStyleCombobox : public CFxQtCurrentRecordComboBox {
    Q_OBJECT
public:
    CFxQtRichLineStyleCombobox(QWidget* parent = nullptr, OdDbDatabase* database = nullptr, bool flag = false)
        : CFxQtCurrentRecordComboBox(parent, database, flag) {}

protected:
    OdDbObjectId ContainerId(OdDbDatabase* database) override;
    OdDbObjectId CurrentId(OdDbDatabase*) override { return OdDbObjectId(); }
    bool SetCurrentId(OdDbDatabase*, const OdDbObjectId&) override { return false; }
};

class CFxQtTableStyleCombobox : public CFxQtCurrentRecordComboBox {
    Q_OBJECT
public:
    CFxQtTableStyleCombobox(QWidget* parent = nullptr, OdDbDatabase* database = nullptr, bool flag = false)
        : CFxQtCurrentRecordComboBox(parent, database, flag) {}

protected:
    OdDbObjectId ContainerId(OdDbDatabase* database) override;
    OdDbObjectId CurrentId(OdDbDatabase* database) override;
    bool SetCurrentId(OdDbDatabase* database, const OdDbObjectId& id) override;
};

class CFxQtStandardColorComboBox : public CFxQtPropertyColorComboBox {
    Q_OBJECT
public:
    CFxQtStandardColorComboBox(QWidget* parent = nullptr, OdDbDatabase* database = nullptr, bool flag = false)
        : CFxQtPropertyColorComboBox(nullptr, parent, database, flag) {}
};
