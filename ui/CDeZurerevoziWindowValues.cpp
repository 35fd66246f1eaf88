// The Properties palette's values: what each editor shows over all shown objects, and how a typed
// text or a chosen entry is written back into them as one modeless "PROPERTY_VALUE" operation and
// one undo step named by the property.
#include "CDeZurerevoziWindow.h"
#include "CDeZurerevoziWindowLineEdit.h"
#include "CFxNumberedChoicesModel.h"
#include "FxPropertyValues.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxQtLayerComboBox.h"
#include "CFxQtLineTypeComboBox.h"
#include "CFxQtObjectPropertyComboBox.h"
#include "CFxQtPlotStylePropertiesComboBox.h"
#include "CFxQtPropertyColorComboBox.h"
#include "CFxQtStandardLineWeightCombobox.h"
#include "CFxSystemServices.h"
#include "CFxUnitsFormatter.h"
#include "CFxUtils.h"
#include "FxOpenObject.h"

#include "OdDToStr.h"
#include "OdDbObject.h"
#include "OdEditorImpl.h"
#include "OdRxInit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QListView>
#include <QSignalBlocker>
#include <QStandardItemModel>

namespace {

const double kFullTurn = 6.283185307179586;
const char* const kOperationName = "PROPERTY_VALUE";

// Free functions have no tr() of their own, so the texts are looked up under the window's
// translation context.
QString Tr(const char* text) {
    return QCoreApplication::translate("CDeZurerevoziWindow", text);
}

CFxDatabase* ActiveDatabase() {
    CFxDocument* document = ACTIVE_DOCUMENT();
    return document ? document->GetFxDatabase() : nullptr;
}

// Null without an active document or database, so each caller tests the result before it formats
// or parses.
CFxUnitsFormatter* ActiveFormatter() {
    CFxDatabase* database = ActiveDatabase();
    return database ? database->GetUnitsFormatter() : nullptr;
}

bool HasGUID(const CFxPropertyDescription* property, const char16_t* guid) {
    return property && property->GetPropertyType().GetGUID().compare(CFxString(guid)) == 0;
}

// The selectors of a vertex, control point or fit point, each with the properties of the chosen
// item.
struct SubItemGroup {
    // Both members hold addresses of the GUID constants, not the strings, so the constants are
    // read only when a lookup runs and the order in which static objects are set up does not
    // matter.
    const char16_t* const* selector;
    std::vector<const char16_t* const*> items;
};
// The lookups return the first match, so a property belongs in one group only. A selector added
// here also needs a place in the numbered test of FillChoices to be listed by numbers.
const SubItemGroup kSubItemGroups[] = {
    {&CFxPropertyType::kVertexGUID,
     {&CFxPropertyType::kVertexXGUID, &CFxPropertyType::kVertexYGUID, &CFxPropertyType::kVertexZGUID,
      &CFxPropertyType::kVertexStartWidthGUID, &CFxPropertyType::kVertexEndWidthGUID}},
    {&CFxPropertyType::kSplineControlPointGUID,
     {&CFxPropertyType::kSplineControlPointXGUID, &CFxPropertyType::kSplineControlPointYGUID,
      &CFxPropertyType::kSplineControlPointZGUID}},
    {&CFxPropertyType::kSplineFitPointGUID,
     {&CFxPropertyType::kSplineFitPointXGUID, &CFxPropertyType::kSplineFitPointYGUID,
      &CFxPropertyType::kSplineFitPointZGUID}},
};

// The group whose selector has this GUID. ApplyChoice tells by the result whether a chooser only
// picks what is shown or writes a value.
const SubItemGroup* SelectorGroup(const QString& name) {
    for (const SubItemGroup& group : kSubItemGroups)
        if (name == CFxString(*group.selector).toQString())
            return &group;
    return nullptr;
}

// The group that has this GUID among its item properties. A selector's own GUID is not found here,
// only by SelectorGroup.
const SubItemGroup* ItemGroup(const QString& name) {
    for (const SubItemGroup& group : kSubItemGroups)
        for (const char16_t* const* item : group.items)
            if (name == CFxString(*item).toQString())
                return &group;
    return nullptr;
}

// A full turn in the drawing's angle units; empty for units it does not know or without a drawing.
QString FullTurnText() {
    const CFxDatabase* database = ActiveDatabase();
    // Without a drawing the -1 matches no case, so the pointer is not used in the radians case,
    // the only one that reads it.
    switch (database ? database->getAUNITS() : -1) {
    case 0:
        return QStringLiteral("360");
    case 1:
        return QStringLiteral("360d");
    case 2:
        return QStringLiteral("400g");
    case 3:
        // Radians have no fixed text: the digits after the point follow the drawing's angle
        // precision.
        return CFxString(odDToStr(kFullTurn, 'f', database->getAUPREC())).toQString() + QLatin1Char('r');
    case 4:
        return QStringLiteral("N 90d E");
    default:
        return QString();
    }
}

double AsDouble(const CFxVariant& value) {
    // Anything but a real is read as an integer, so an angle held as a whole number still gives
    // radians.
    return value.GetType() == CFxVariant::kReal ? value.GetReal() : value.GetInteger();
}

// The text of a line editor for the value shared by all shown objects.
QString LineEditorText(const CFxPropertyDescription* property, const CFxVariant& value) {
    const CFxUnitsFormatter* formatter = ActiveFormatter();
    const bool angle = HasGUID(property, CFxPropertyType::kAngleGUID);
    const bool orient = HasGUID(property, CFxPropertyType::kOrientGUID);
    // The variant's own string is the fallback: it stays for texts, integers and, without a
    // formatter, for reals and angles too.
    CFxString text = value.GetString();
    if (angle || orient) {
        const double radians = AsDouble(value);
        // Only the exact constant counts as a full turn and gets a text of its own; any other
        // angle, however close, goes through the formatter.
        if (radians == kFullTurn)
            return FullTurnText();
        if (formatter && angle)
            formatter->AngleToString(text, radians, -1, -1, -1, false);
        else if (formatter)
            formatter->OrientToString(text, radians, -1, -1, -1);
    } else if (value.GetType() == CFxVariant::kReal && formatter) {
        formatter->RealToString(text, value.GetReal(), -1, -1, -1);
    }
    return text.toQString();
}

// Brackets the writes of one edit with the editor's modeless-operation notifications; the end is
// sent also when a write raises.
class ModelessOperation {
public:
    // Raises OdError_NotThatKindOfClass when the SDK's editor is not the editor implementation.
    ModelessOperation() {
        // While the runtime is not initialized the pointer stays null, and then neither the start
        // nor the end is sent, so the two remain paired.
        if (odIsInitialized())
            m_editor = OdEditorImplPtr(odedEditor());
        if (!m_editor.isNull())
            m_editor->fire_modelessOperationWillStart(OdString(kOperationName));
    }
    ~ModelessOperation() {
        if (!m_editor.isNull())
            m_editor->fire_modelessOperationEnded(OdString(kOperationName));
    }
    ModelessOperation(const ModelessOperation&) = delete;
    ModelessOperation& operator=(const ModelessOperation&) = delete;

private:
    OdEditorImplPtr m_editor;
};

// A value the property does not take is named on the command line; the editor shows the old one.
void ReportRefused(const CFxPropertyDescription* property) {
    CFxSystemServices* services = GetFxSystemServices();
    if (!services || !property)
        return;
    const QString text = Tr("Invalid value for %1.").arg(property->GetName().toQString());
    services->PrintWithPrompt(CFxString(text + QLatin1Char('\n')).EncodeHTML(), ACTIVE_DOCUMENT());
}

// Each edit made in the palette is an undo step of its own, named by the property it changes
// ("Undo Color"): the writes do not join the step of the command that ran before.
void StartUndoStep(const CFxPropertyDescription* property) {
    // Must run before the first write of an edit. Without a property the step takes the
    // operation's name.
    if (CFxDatabase* database = ActiveDatabase())
        database->StartUndoRecord(property ? property->GetName() : CFxString(kOperationName));
}

} // namespace

// Turns typed text into a variant of the given kind. An empty variant means the text was not
// understood or the kind cannot be typed; ApplyText relies on that to refuse it. For example, "12"
// with kInteger goes to StringToInt and, when that returns 5100, comes back as the integer 12.
CFxVariant ParseTypedValue(const QString& text, int kind) {
    // Text is taken as typed and needs no formatter, so this comes before the formatter test; the
    // other kinds cannot be parsed without a drawing.
    if (kind == CFxVariant::kString)
        return CFxVariant::FromString(CFxString(text));
    const CFxUnitsFormatter* formatter = ActiveFormatter();
    if (!formatter)
        return CFxVariant();
    const CFxString typed(text);
    const int kRTNORM = 5100;
    switch (kind) {
    // A property that has no value yet is parsed as a real.
    case CFxVariant::kEmpty:
    case CFxVariant::kReal: {
        double value = 0.0;
        return formatter->StringToReal(value, typed, false, true) == kRTNORM ? CFxVariant::FromReal(value)
                                                                             : CFxVariant();
    }
    case CFxVariant::kInteger: {
        int value = 0;
        return formatter->StringToInt(value, typed) == kRTNORM ? CFxVariant::FromInteger(value)
                                                               : CFxVariant();
    }
    case CFxVariant::kColor: {
        int index = 0;
        return formatter->StringToColor(index, typed) == kRTNORM ? CFxVariant::FromColor(index)
                                                                 : CFxVariant();
    }
    default:
        return CFxVariant();
    }
}

// Shortens the text in the middle to the widget's current width; without a widget the text comes
// back whole.
QString ElideText(const QWidget* widget, const QString& text) {
    return widget ? widget->fontMetrics().elidedText(text, Qt::ElideMiddle, widget->width()) : text;
}

// Fills one editor from the value of the first object and compares the remaining objects with it.
// MakeRow calls it for a new row and RefreshViewportValues for an existing one, so it has to work
// on an editor that already shows something. A null editor is accepted and ignored.
void CDeZurerevoziWindow::FormatPropertyValue(QObject* editor, const CFxPropertyDescription* property,
                                              std::vector<OdDbObjectId>& ids, const CFxVariant& value) {
    if (!editor || !property || ids.empty())
        return;
    const OdDbObjectPtr first = ids.front().openObject();
    const bool readOnly = property->IsReadOnly(first.get());
    const QMetaObject* editorClass = editor->metaObject();

    // The combo boxes with a list of their own show and apply their values themselves.
    if (editorClass == &CFxQtLayerComboBox::staticMetaObject ||
        editorClass == &CFxQtPlotStylePropertiesComboBox::staticMetaObject ||
        editorClass == &CFxQtLineTypeComboBox::staticMetaObject ||
        editorClass == &CFxQtStandardLineWeightCombobox::staticMetaObject ||
        editorClass == &CFxQtPropertyColorComboBox::staticMetaObject) {
        auto* combo = static_cast<CFxQtObjectPropertyComboBox*>(editor);
        combo->setEnabled(!readOnly);
        if (editorClass == &CFxQtPropertyColorComboBox::staticMetaObject)
            combo->SetProperty(property);
        // The combo box gets the object list only while the palette is not showing all.
        if (!m_showingAll)
            combo->SetIdsOverride(ids);
        return;
    }

    // The walk stops at the first object whose value differs.
    bool varies = false;
    // Starts at the second object, since the value passed in stands for the first; a single object
    // therefore never varies.
    for (size_t i = 1; i < ids.size() && !varies; ++i)
        varies = property->GetValue(ids[i].openObject().get()) != value;

    if (auto* lineEdit = qobject_cast<CDeZurerevoziWindowLineEdit*>(editor)) {
        const QString text = varies ? CFxUtils::quoteString(CFxString(Tr("Varies")), false).toQString()
                                    : LineEditorText(property, value);
        // Filling the field is not an edit. The block also cuts the textChanged connection that
        // keeps the tooltip, so the tooltip is set by hand below.
        const QSignalBlocker blocker(lineEdit);
        if (lineEdit->text() != text) {
            lineEdit->setText(text);
            // Text and committed text change together: a difference between them is what ApplyText
            // takes for an edit.
            lineEdit->m_committedText = text;
            lineEdit->setToolTip(text);
        }
        lineEdit->setReadOnly(readOnly);
        lineEdit->setPalette(readOnly ? m_readOnlyPalette : m_editPalette);
        lineEdit->m_property = property;
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        FillChoices(combo, property, value, varies, readOnly);
    }
}

void CDeZurerevoziWindow::FillChoices(QComboBox* editor, const CFxPropertyDescription* property,
                                      const CFxVariant& value, bool varies, bool readOnly) {
    // Without the block, clearing, filling and selecting would each reach ComboBoxChanged and
    // could write a value into the objects.
    const QSignalBlocker blocker(editor);
    const CFxVariantCollection* choices = value.GetCollection();
    const int count = choices ? choices->GetCount() : 0;
    const bool numbered = HasGUID(property, CFxPropertyType::kVertexGUID) ||
                          HasGUID(property, CFxPropertyType::kSplineControlPointGUID) ||
                          HasGUID(property, CFxPropertyType::kSplineFitPointGUID);
    // Each entry carries the address of the property, which ApplyChoice reads back to know what to
    // change. The entry does not own the description, so the description must outlive it.
    const QVariant data = QVariant::fromValue(reinterpret_cast<quintptr>(property));
    int current = choices ? choices->GetCurrentIndex() : -1;
    if (numbered) {
        FillNumberedChoices(editor, count, varies, data);
        // Items are counted from 1 for the user: index 0 gives the tooltip "1".
        if (current >= 0)
            editor->setToolTip(QString::number(current + 1));
    } else {
        // A combo box used for numbers before gets an ordinary item model again, because the
        // entries below are inserted one by one.
        if (qobject_cast<CFxNumberedChoicesModel*>(editor->model()))
            editor->setModel(new QStandardItemModel(editor));
        editor->clear();
        for (int i = 0; i < count; ++i) {
            const QString text = choices->GetAt(i).GetValue().GetString().toQString();
            // The entry is shortened to the palette's width; the tooltip of the current one keeps
            // the whole text.
            editor->insertItem(i, ElideText(this, text), data);
            if (i == current)
                editor->setToolTip(text);
        }
        if (varies)
            editor->addItem(Tr("*VARIES*"), data);
    }
    if (varies) {
        editor->setToolTip(Tr("*VARIES*"));
        // The "*VARIES*" entry comes last: with 3 choices they take rows 0 to 2, the count is 4
        // and row 3 becomes current.
        current = editor->count() - 1;
    }
    editor->setCurrentIndex(current);
    editor->setEnabled(!readOnly);
}

// The numbers come from a model that makes each row's text when it is shown, and the chooser
// is sized by a few digits rather than by measuring every row.
void CDeZurerevoziWindow::FillNumberedChoices(QComboBox* editor, int count, bool varies,
                                              const QVariant& data) {
    // The model and the size settings are made on the first fill only; later fills just reset the
    // model. The editor is the model's parent and deletes it.
    auto* model = qobject_cast<CFxNumberedChoicesModel*>(editor->model());
    if (!model) {
        model = new CFxNumberedChoicesModel(editor);
        editor->setModel(model);
        editor->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        editor->setMinimumContentsLength(kNumberedChoiceDigits);
        if (auto* list = qobject_cast<QListView*>(editor->view()))
            list->setUniformItemSizes(true);
    }
    model->Reset(count, varies ? Tr("*VARIES*") : QString(), data);
}

// Makes the text equal to the committed one again, so that a later editingFinished finds nothing
// to apply.
void CDeZurerevoziWindow::RestoreText(CDeZurerevoziWindowLineEdit* editor) {
    const QSignalBlocker blocker(editor);
    editor->setText(editor->m_committedText);
}

// ApplyText and ApplyChoice call this before they loop over m_ids, as the list is handed on here
// to RemoveOnLockedLayer.
void CDeZurerevoziWindow::ValueModified() {
    CFxUIControl::ValueModified();
    RemoveOnLockedLayer(m_ids);
}

// Connected to editingFinished of the line editors. The editor is known only through sender(), so
// a direct call does nothing.
void CDeZurerevoziWindow::LineEditChanged() {
    auto* editor = qobject_cast<CDeZurerevoziWindowLineEdit*>(sender());
    if (!editor)
        return;
    try {
        ApplyText(editor);
    } catch (const OdError&) {
        // Nothing was written: the editor shows what it showed before.
        RestoreText(editor);
    }
}

// Carries a typed text into the objects in a fixed order: compare with the committed text, find
// the chosen item, parse, then write to each object. A text that cannot be parsed is turned away
// before the operation and the undo step begin.
void CDeZurerevoziWindow::ApplyText(CDeZurerevoziWindowLineEdit* editor) {
    // editingFinished comes on Enter and again when the field loses the focus; after the first one
    // the texts are equal and the second ends here.
    if (editor->text() == editor->m_committedText)
        return;
    const QString name = editor->objectName();
    // -1 stands for a property that does not belong to a vertex or point; otherwise the chooser's
    // row, counted from 0, says which item is written.
    int subItem = -1;
    if (const SubItemGroup* group = ItemGroup(name))
        if (auto* selector = qobject_cast<QComboBox*>(FindEditor(CFxString(*group->selector).toQString())))
            subItem = selector->currentIndex();
    const CFxPropertyDescription* property = editor->m_property;
    if (!property || m_ids.empty()) {
        RestoreText(editor);
        return;
    }
    // The current value of the first object decides how the text is parsed, and the one result is
    // written to all objects.
    const int kind = property->GetValue(m_ids.front().openObject().get()).GetType();
    const CFxString text(editor->text());
    CFxVariant value;
    const CFxUnitsFormatter* formatter = ActiveFormatter();
    double radians = 0.0;
    // Angles and orientations are told by the editor's object name, which MakeRow sets to the type
    // GUID. Parsed as plain reals they would lose the drawing's angle units.
    if (name == CFxString(CFxPropertyType::kAngleGUID).toQString()) {
        // 5100 is the success code called kRTNORM in ParseTypedValue; on any other result the
        // value stays empty and is refused below.
        if (formatter && formatter->StringToAngle(radians, text, -1, nullptr, false) == 5100)
            value = CFxVariant::FromReal(radians);
    } else if (name == CFxString(CFxPropertyType::kOrientGUID).toQString()) {
        if (formatter && formatter->StringToOrient(radians, text, -1) == 5100)
            value = CFxVariant::FromReal(radians);
    } else {
        value = ParseTypedValue(editor->text(), kind);
    }
    if (value.GetType() == CFxVariant::kEmpty) {
        RestoreText(editor);
        ReportRefused(property);
        return;
    }

    bool refused = false;
    {
        // Lives to the end of this block, so the end of the operation is sent before a refusal is
        // reported on the command line.
        const ModelessOperation operation;
        ValueModified();
        StartUndoStep(property);
        const QSignalBlocker blocker(editor);
        for (const OdDbObjectId& id : m_ids) {
            OdDbObjectPtr object;
            if (fxOpenObject(object, id, OdDb::kForWrite) != eOk)
                continue; // locked or erased: the others are still written
            if (property->SetValue(object.get(), value, subItem) != 5100) {
                refused = true;
                break;
            }
        }
        // The text as typed becomes the committed one, so leaving the field does not write it a
        // second time.
        if (!refused)
            editor->m_committedText = editor->text();
    }
    if (refused) {
        RestoreText(editor);
        ReportRefused(property);
    }
}

// Connected to currentIndexChanged of the plain combo boxes, so it also runs when code changes the
// row with signals unblocked, as ResetSubItemSelectors does.
void CDeZurerevoziWindow::ComboBoxChanged(int itemIndex) {
    auto* combo = qobject_cast<QComboBox*>(sender());
    if (!combo)
        return;
    try {
        ApplyChoice(combo, itemIndex);
    } catch (const OdError&) {
        // The objects keep their values; the next refresh shows them.
        Invalidate();
    }
}

// Handles two kinds of chooser. A vertex or point selector only changes which item the other rows
// show, while any other list writes the chosen value into every object that can be opened.
void CDeZurerevoziWindow::ApplyChoice(QComboBox* combo, int itemIndex) {
    // With no current row the item data is empty, the address reads as 0 and the null test below
    // ends the call.
    const auto* property = reinterpret_cast<const CFxPropertyDescription*>(
        combo->itemData(combo->currentIndex(), Qt::UserRole).value<quintptr>());
    if (!property || m_ids.empty())
        return;
    // Must stay alive to the end of the function: choices points to the collection it holds.
    const CFxVariant current = property->GetValue(m_ids.front().openObject().get());
    const CFxVariantCollection* choices = current.GetCollection();
    if (current.GetType() != CFxVariant::kCollection || !choices)
        return;
    const SubItemGroup* selector = SelectorGroup(combo->objectName());
    // The trailing "*VARIES*" entry has no choice behind it: nothing to show or write.
    if (!selector && (itemIndex < 0 || itemIndex >= choices->GetCount()))
        return;

    const ModelessOperation operation;
    ValueModified();
    // Nothing is written to the objects here, so no undo step is started.
    if (selector) {
        for (const char16_t* const* item : selector->items)
            RefreshSubItemValue(itemIndex, CFxString(*item));
        return;
    }
    const CFxVariant value = choices->GetAt(itemIndex).GetValue();
    StartUndoStep(property);
    for (const OdDbObjectId& id : m_ids) {
        OdDbObjectPtr object;
        if (fxOpenObject(object, id, OdDb::kForWrite) == eOk)
            property->SetValue(object.get(), value);
    }
}

// Looks an editor up by its object name, which MakeRow sets to the type GUID where there is one.
// The result is null when the property has no row, and callers have to allow for that.
QWidget* CDeZurerevoziWindow::FindEditor(const QString& name) const {
    for (QGroupBox* box : m_groupBoxes)
        if (QWidget* found = box->findChild<QWidget*>(name))
            return found;
    return nullptr;
}

// Shows the value that the item at this index, counted from 0, has in the given property. A
// property without a line editor in the panel is passed over.
void CDeZurerevoziWindow::RefreshSubItemValue(int index, const CFxString& typeGUID) {
    auto* editor = qobject_cast<QLineEdit*>(FindEditor(typeGUID.toQString()));
    if (!editor || m_ids.empty())
        return;
    const QSignalBlocker blocker(editor);
    CFxVariant firstValue;
    bool varies = false;
    for (size_t i = 0; i < m_ids.size() && !varies; ++i) {
        const OdDbObjectPtr object = m_ids[i].openObject();
        const CFxPropertyBasePtr protocol = PropertyProtocol(object.get());
        // An object without a property protocol counts as having an empty value, which differs
        // from a real value of another object.
        const CFxVariant value =
            protocol ? protocol->GetSubItemValue(object.get(), typeGUID, index, OdDbObjectId())
                     : CFxVariant();
        // The first object only sets the value to compare with; the loop stops at the first one
        // that differs.
        if (i == 0)
            firstValue = value;
        else
            varies = value != firstValue;
    }
    // The committed text stays: leaving the field writes the shown value to the chosen item.
    editor->setText(varies ? Tr("*VARIES*") : firstValue.GetString().toQString());
}

// Last step of a panel build. The map holds only choosers that stood on a row above 0 and whose
// item still exists, so a chooser missing from it belongs on the first item.
void CDeZurerevoziWindow::ResetSubItemSelectors(const std::map<QString, int>& chosen) {
    for (const QString& name : SubItemSelectors()) {
        auto* selector = qobject_cast<QComboBox*>(FindEditor(name));
        if (!selector)
            continue;
        const auto kept = chosen.find(name);
        if (kept == chosen.end()) {
            // Signals stay on here: if the row really changes, ComboBoxChanged refreshes the rows
            // of the item. A chooser already at 0 sends nothing and keeps the values it was built
            // with.
            selector->setCurrentIndex(0);
            continue;
        }
        // The rows of the chosen item were built with its values: only the choice is shown.
        const QSignalBlocker blocker(selector);
        selector->setCurrentIndex(kept->second);
        // With signals blocked nothing else would bring the tooltip in line with the restored row.
        selector->setToolTip(selector->currentText());
    }
}

QStringList CDeZurerevoziWindow::SubItemSelectors() {
    QStringList names;
    for (const SubItemGroup& group : kSubItemGroups)
        names << CFxString(*group.selector).toQString();
    return names;
}

// A selector gives itself, an item property gives its selector, and any other GUID gives an empty
// string. So the GUIDs of a vertex's Y and of the vertex chooser both lead to the chooser. MakeRow
// leaves out rows with a non-empty result when several objects are shown.
QString CDeZurerevoziWindow::SubItemSelectorOf(const QString& guid) {
    const SubItemGroup* group = SelectorGroup(guid);
    if (!group)
        group = ItemGroup(guid);
    return group ? CFxString(*group->selector).toQString() : QString();
}

// Updates size and position in the existing editors without rebuilding the panel, so the other
// rows are left as they are.
void CDeZurerevoziWindow::RefreshViewportValues(const OdDbObject* viewport) {
    if (!m_properties || !viewport)
        return;
    // The notification hands the viewport as const; its values are read through a read open.
    const OdDbObjectPtr shown = viewport->objectId().openObject();
    if (shown.isNull())
        return;
    const char16_t* const inPlace[] = {CFxPropertyType::kWidthGUID, CFxPropertyType::kHeightGUID,
                                       CFxPropertyType::kCoordinateXGUID, CFxPropertyType::kCoordinateYGUID,
                                       CFxPropertyType::kCoordinateZGUID};
    try {
        for (int i = 0; i < m_properties->GetCount(); ++i) {
            const CFxPropertyDescription* property = m_properties->GetAt(i);
            const CFxString& guid = property->GetPropertyType().GetGUID();
            // The comparison ignores case, but the editor is looked up by the property's own
            // spelling, the one MakeRow used for its name. A property without an editor gives
            // null, which FormatPropertyValue ignores.
            for (const char16_t* wanted : inPlace)
                if (!guid.isEmpty() && guid.equalNoCase(CFxString(wanted)))
                    FormatPropertyValue(FindEditor(guid.toQString()), property, m_ids,
                                        property->GetValue(shown.get()));
        }
    } catch (const OdError&) {
        // A value that cannot be read now is shown by the next rebuild.
        Invalidate();
    }
}
