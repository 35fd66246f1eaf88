// The content widget of the Properties palette: the class filter, the selection buttons and the
// panel of the selected objects' properties. It refreshes in two beats: Invalidate marks it, the
// next paint posts a CDeZurerevoziUpdateEvent to it, and that event runs Update, which fills the
// class filter from the active drawing's main selection set. Like every palette content it is
// disabled while a command runs.
#pragma once

#include "CFxPropertyBase.h"
#include "CFxUIControl.h"
#include "FxPacedCall.h"

#include "OdDbObjectId.h"

#include <QEvent>
#include <QList>
#include <QPalette>
#include <QStringList>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class CDeZurerevoziWindowLineEdit;
class CFxMenu;
struct FxPanelBuild;
class OdDbObject;
class OdRxClass;
class QComboBox;
class QGroupBox;
class QGridLayout;
class QScrollArea;
class QToolButton;

// Asks the palette for a refresh; carries nothing else.
class CDeZurerevoziUpdateEvent : public QEvent {
public:
    enum { kType = 1268 };
    CDeZurerevoziUpdateEvent() : QEvent(static_cast<QEvent::Type>(kType)) {}
};

class CDeZurerevoziWindow : public QWidget, public CFxUIControl {
    Q_OBJECT
public:
    explicit CDeZurerevoziWindow(QWidget* parent = nullptr);
    ~CDeZurerevoziWindow() override;

    // Invalidates and refreshes at once, without waiting for a paint.
    void RefreshProperties();
    // Makes the PICKADD button show the current mode.
    void UpdatePickAddButton();
    // Switches the panel, the class filter and the PICKADD and Select buttons; Smart Select stays.
    void SetEnabled(bool enabled) override;
    // Enabled while the active drawing's command context is idle; disabled without a drawing.
    void UpdateEnabledState() override;
    QWidget* GetWidget() override { return this; }
    // Wide enough for a row's icon, a long property name and a value: the width the palette
    // starts with until a saved layout gives it another.
    QSize sizeHint() const override;
    void Update() override { FillClassCombo(); }
    // Invalidates for a watched object, a selected one, the active viewport while nothing is
    // selected and the panel shows another object, and any other object but an expression node.
    void objectModified(const OdDbDatabase* database, const OdDbObject* object) override;

    QComboBox* ClassFilter() const { return comboBox; }
    const std::vector<OdDbObjectId>& ShownIds() const { return m_ids; }
    bool IsShowingAll() const { return m_showingAll; }
    QScrollArea* PropertyFrame() const { return frame_properties; }
    const QList<QGroupBox*>& GroupBoxes() const { return m_groupBoxes; }
    const CFxPropertyCollection* Properties() const { return m_properties.get(); }

    // The panel of the class's properties for the objects: one group box per category, a row per
    // property with its editor. The scroll position and the focused row survive it.
    void BuildPropertyPanel(const OdRxClass* rxClass, const std::vector<OdDbObjectId>& ids);
    // The editor class for the property and its value; null when none fits.
    static const QMetaObject* ChooseEditorClass(const CFxPropertyDescription* property,
                                                const CFxVariant& value);
    // A new editor of that class for the property; null for a class that is not an editor.
    QWidget* CreateEditor(const QMetaObject* editorClass, const CFxPropertyDescription* property);
    // Shows the property over all the objects in the editor ("Varies" where they differ) and
    // makes it editable or read-only as the first object's property is.
    void FormatPropertyValue(QObject* editor, const CFxPropertyDescription* property,
                             std::vector<OdDbObjectId>& ids, const CFxVariant& value);
    // The first editor of that object name, searching the group boxes in order.
    QWidget* FindEditor(const QString& name) const;
    // Shows one coordinate of the chosen vertex or point in its editor.
    void RefreshSubItemValue(int index, const CFxString& typeGUID);
    // Puts each vertex and point selector on its first entry, or, where the panel was built again
    // for the same object, on the entry chosen before (by the selector's GUID).
    void ResetSubItemSelectors(const std::map<QString, int>& chosen = {});
    // The GUIDs of the vertex and point selectors.
    static QStringList SubItemSelectors();
    // The GUID of the selector whose item the property of that GUID shows (the selector's own
    // GUID for a selector); empty for the properties of a whole object.
    static QString SubItemSelectorOf(const QString& guid);
    // Updates the size and centre fields of the shown viewport in place.
    void RefreshViewportValues(const OdDbObject* viewport);
    // The sheet's view was zoomed or panned: where the panel shows it, its fields follow.
    void SheetViewChanged();
    // Before the palette writes objects: those on locked layers leave the shown objects.
    void ValueModified() override;
    // What the two slots do for the editor that sent them. They raise OdError_NotThatKindOfClass,
    // before writing anything, when the SDK's editor is not the editor implementation; the slots
    // catch it.
    void ApplyText(CDeZurerevoziWindowLineEdit* editor);
    void ApplyChoice(QComboBox* combo, int itemIndex);

    // The menu of the rows' display modes (icons, labels, both), the stored one checked; it
    // deletes itself when closed.
    CFxMenu* BuildDisplayModeMenu();

public slots:
    void ClassNameChanged(int value);
    // Applies the text of the line editor that finished editing to every shown object.
    void LineEditChanged();
    // Applies the choice of the list that changed, or shows the chosen vertex or point.
    void ComboBoxChanged(int itemIndex);
    void onSmartSelectClicked();
    void OnContextMenuRequested(const QPoint& pos);
    // Stores the display mode of the chosen menu entry.
    void OnAction();
    void OnSelectPressed();
    // Toggles PICKADD between 0 and 1.
    void OnPICKADDPressed();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // The property protocol of an object's class; the panel reads all properties through it.
    virtual CFxPropertyBasePtr PropertyProtocol(const OdDbObject* object) const;

private:
    void SetupUi();
    static void RunMacro(const char* macro);
    // Chooses the objects the panel shows and fills the class filter with their classes.
    void FillClassCombo();
    // The palettes of editable and read-only line editors.
    void MakeEditorPalettes();
    // Makes the row of one property; false when the property is left out.
    bool MakeRow(const CFxPropertyDescription* property, const OdDbObject* first, QGridLayout* grid, int row,
                 FxPanelBuild& build);
    // The item each vertex or point selector shows now, where it is not the first, by the
    // selector's GUID; and those of them the first object still has.
    std::map<QString, int> ChosenSubItems() const;
    void KeepChosenItems(const OdDbObject* first, std::map<QString, int>& chosen) const;
    // Shows the choices of a collection value in a list editor.
    void FillChoices(QComboBox* editor, const CFxPropertyDescription* property, const CFxVariant& value,
                     bool varies, bool readOnly);
    // Shows the numbers 1 to count (and "*VARIES*") in a numbered chooser.
    static void FillNumberedChoices(QComboBox* editor, int count, bool varies, const QVariant& data);
    // The digits a numbered chooser is sized for.
    static constexpr int kNumberedChoiceDigits = 8;
    // Brings the line editor back to its committed text, its signals blocked.
    static void RestoreText(CDeZurerevoziWindowLineEdit* editor);

    QGridLayout* gridLayout = nullptr;
    QComboBox* comboBox = nullptr;
    QToolButton* tbSmartSelect = nullptr;
    QScrollArea* frame_properties = nullptr;
    QToolButton* tbSelect = nullptr;
    QToolButton* tbPICKADD = nullptr;
    QWidget* m_contentWidget = nullptr;
    QPalette m_editPalette;
    QPalette m_readOnlyPalette;
    QList<QGroupBox*> m_groupBoxes;
    std::vector<OdDbObjectId> m_ids;
    // The objects the panel was last built for.
    std::vector<OdDbObjectId> m_builtFor;
    // Object changes invalidate the palette at the pace of FxPacedCall, so that a stream of
    // changes rebuilds the panel a few times a second, not once per change.
    FxPacedCall m_objectChanges{[this] { Invalidate(); }};
    std::unique_ptr<CFxPropertyCollection> m_properties;
    bool m_showingAll = true;
};
