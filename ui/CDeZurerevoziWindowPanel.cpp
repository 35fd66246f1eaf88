// The Properties palette's panel: one group box per property category, one row per property with
// its name, icon and value editor, rebuilt from scratch on every refresh.
#include "CDeZurerevoziWindow.h"
#include "CDeZurerevoziWindowLineEdit.h"
#include "CFxPropertyNameLabel.h"

#include "CFxPreferences.h"
#include "CFxProfileManager.h"
#include "CFxQtComboBox.h"
#include "CFxQtLayerComboBox.h"
#include "CFxQtLineTypeComboBox.h"
#include "CFxQtPlotStylePropertiesComboBox.h"
#include "CFxQtPropertyBackgroundColorComboBox.h"
#include "CFxQtPropertyColorComboBox.h"
#include "CFxQtStandardLineWeightCombobox.h"
#include "CFxSystemServices.h"

#include "OdDbObject.h"
#include "OdError.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <map>

// What one build carries from row to row.
struct FxPanelBuild {
    std::vector<OdDbObjectId> ids;
    int mode = 2;
    int buildIndex = 0;
    int focusIndex = -1;
    QWidget* focusEditor = nullptr;
    // What was typed into the focused field and not applied yet: it survives the rebuild.
    QString focusName;
    bool typing = false;
    QString typed;
    int typedCursor = 0;
    int widestLabel = 0;
    // The least width of every value editor.
    int valueWidth = 0;
    // The item each vertex or point chooser showed, by the chooser's GUID, where the panel is
    // built again for the same objects: the chooser stays on it.
    std::map<QString, int> chosenItems;
    std::vector<CFxPropertyNameLabel*> names;
    // The item whose values the property shows: the chosen one for a chooser and its item
    // values, none (the first) for other properties.
    int SubItemOf(const CFxString& guid) const {
        const auto chosen = chosenItems.find(CDeZurerevoziWindow::SubItemSelectorOf(guid.toQString()));
        return chosen == chosenItems.end() ? -1 : chosen->second;
    }
};

namespace {

enum DisplayMode { kIconsOnly = 0, kLabelsOnly = 1, kIconsAndLabels = 2 };

// The display mode of the current profile, 0 to 2; 2 without a profile.
int DisplayMode() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    CFxPreferences* preferences = profile ? profile->GetPreferences() : nullptr;
    CFxPreferencesDisplay* display = preferences ? preferences->GetDisplayPreferences() : nullptr;
    const int mode = display ? display->GetPropertiesWindowDisplayMode() : kIconsAndLabels;
    return mode < kIconsOnly ? kIconsOnly : mode > kIconsAndLabels ? kIconsAndLabels : mode;
}

int StretchColumn(int mode) {
    return mode == kIconsAndLabels ? 2 : 1;
}

// The properties of one object's vertex, control point or fit point: shown for one object only.
bool IsPerPoint(const CFxString& guid) {
    return !CDeZurerevoziWindow::SubItemSelectorOf(guid.toQString()).isEmpty();
}

// The properties with an editor of their own, by type GUID, in the order they are tried.
struct OwnEditor {
    const char16_t* const* guid;
    const QMetaObject* editorClass;
};
const OwnEditor kOwnEditors[] = {
    {&CFxPropertyType::kBackgroundColorGUID, &CFxQtPropertyBackgroundColorComboBox::staticMetaObject},
    {&CFxPropertyType::kLayerGUID, &CFxQtLayerComboBox::staticMetaObject},
    {&CFxPropertyType::kLinetypeGUID, &CFxQtLineTypeComboBox::staticMetaObject},
    {&CFxPropertyType::kPlotStyleGUID, &CFxQtPlotStylePropertiesComboBox::staticMetaObject},
    {&CFxPropertyType::kLineweightGUID, &CFxQtStandardLineWeightCombobox::staticMetaObject},
    {&CFxPropertyType::kHyperlinkGUID, &CDeZurerevoziWindowLineEdit::staticMetaObject},
};

// Orders a category's properties by name.
struct NameOrder {
    bool operator()(const CFxString& a, const CFxString& b) const { return a.compare(b) < 0; }
};
using PropertyMap = std::map<CFxString, const CFxPropertyDescription*, NameOrder>;

} // namespace

// The read-only palette gives read-only editors the disabled background of an editable one, so
// that they read as fixed values without looking switched off.
void CDeZurerevoziWindow::MakeEditorPalettes() {
    const CDeZurerevoziWindowLineEdit sample;
    m_editPalette = sample.palette();
    m_editPalette.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    const QBrush base = m_editPalette.brush(QPalette::Disabled, QPalette::Base);
    m_editPalette.setBrush(QPalette::Disabled, QPalette::Base, base);
    m_readOnlyPalette = m_editPalette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        m_readOnlyPalette.setBrush(group, QPalette::Base, base);
}

CFxPropertyBasePtr CDeZurerevoziWindow::PropertyProtocol(const OdDbObject* object) const {
    return CFxPropertyBase::cast(object);
}

const QMetaObject* CDeZurerevoziWindow::ChooseEditorClass(const CFxPropertyDescription* property,
                                                          const CFxVariant& value) {
    if (!property)
        return nullptr;
    const CFxPropertyType& type = property->GetPropertyType();
    for (const OwnEditor& own : kOwnEditors)
        if (type.GetGUID().compare(CFxString(*own.guid)) == 0)
            return own.editorClass;
    const int kind = type.GetValueKind() != CFxVariant::kEmpty ? type.GetValueKind() : value.GetType();
    switch (kind) {
    case CFxVariant::kEmpty:
    case CFxVariant::kReal:
    case CFxVariant::kString:
    case CFxVariant::kInteger:
        return &CDeZurerevoziWindowLineEdit::staticMetaObject;
    case CFxVariant::kColor:
        return &CFxQtPropertyColorComboBox::staticMetaObject;
    case CFxVariant::kCollection:
        return &QComboBox::staticMetaObject;
    default:
        return nullptr;
    }
}

QWidget* CDeZurerevoziWindow::CreateEditor(const QMetaObject* editorClass,
                                           const CFxPropertyDescription* property) {
    if (editorClass == &CFxQtPropertyBackgroundColorComboBox::staticMetaObject)
        return new CFxQtPropertyBackgroundColorComboBox(property, this, nullptr, true);
    if (editorClass == &CFxQtPropertyColorComboBox::staticMetaObject)
        return new CFxQtPropertyColorComboBox(property, this, nullptr, true);
    if (editorClass == &CFxQtLayerComboBox::staticMetaObject)
        return new CFxQtLayerComboBox(nullptr, nullptr, true);
    if (editorClass == &CFxQtPlotStylePropertiesComboBox::staticMetaObject)
        return new CFxQtPlotStylePropertiesComboBox(true, true, nullptr, nullptr, true);
    if (editorClass == &CFxQtLineTypeComboBox::staticMetaObject)
        return new CFxQtLineTypeComboBox(nullptr, nullptr, true);
    if (editorClass == &CFxQtStandardLineWeightCombobox::staticMetaObject)
        return new CFxQtStandardLineWeightCombobox(nullptr, nullptr);
    if (editorClass == &CDeZurerevoziWindowLineEdit::staticMetaObject) {
        auto* editor = new CDeZurerevoziWindowLineEdit;
        connect(editor, &QLineEdit::editingFinished, this, &CDeZurerevoziWindow::LineEditChanged);
        connect(editor, &QLineEdit::textChanged, editor, &CDeZurerevoziWindowLineEdit::setToolTip);
        editor->setPalette(m_editPalette);
        return editor;
    }
    if (editorClass == &QComboBox::staticMetaObject) {
        auto* editor = new CFxQtComboBox;
        editor->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        connect(editor, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &CDeZurerevoziWindow::ComboBoxChanged);
        return editor;
    }
    return nullptr;
}

void CDeZurerevoziWindow::BuildPropertyPanel(const OdRxClass* rxClass, const std::vector<OdDbObjectId>& ids) {
    if (ids.empty())
        return;
    setUpdatesEnabled(false);
    const bool wereBlocked = blockSignals(true);

    FxPanelBuild build;
    build.ids = ids;
    build.valueWidth = CDeZurerevoziWindowLineEdit().minimumSizeHint().width();
    if (const QWidget* focus = QApplication::focusWidget()) {
        const QVariant index = focus->property("index");
        if (index.isValid())
            build.focusIndex = index.toInt();
        build.focusName = focus->objectName();
        if (auto* typing = qobject_cast<const CDeZurerevoziWindowLineEdit*>(focus);
            typing && isAncestorOf(typing) && typing->text() != typing->m_committedText) {
            build.typing = true;
            build.typed = typing->text();
            build.typedCursor = typing->cursorPosition();
        }
    }
    // An edit of the shown objects rebuilds the panel: each chooser stays on its item.
    if (ids == m_builtFor)
        build.chosenItems = ChosenSubItems();
    m_builtFor = ids;

    const OdDbObjectPtr first = ids.front().openObject();
    CFxPropertyBasePtr protocol = PropertyProtocol(first.get());
    m_properties.reset();
    if (protocol) {
        CFxPropertyCollection* made = nullptr;
        protocol->CreatePropertyCollection(first.get(), &made, rxClass);
        m_properties.reset(made);
    }
    std::vector<std::pair<CFxString, int>> categories;
    if (m_properties)
        m_properties->GetCategories(categories);
    KeepChosenItems(first.get(), build.chosenItems);

    // The slider is read before the old content goes, which would shrink its range to nothing.
    QScrollBar* slider = frame_properties->verticalScrollBar();
    const int sliderPosition = slider ? slider->value() : 0;
    m_groupBoxes.clear();
    delete m_contentWidget;
    m_contentWidget = new QWidget(frame_properties);
    auto* vertical = new QVBoxLayout(m_contentWidget);
    vertical->setObjectName(QStringLiteral("vboxLayoutScroll"));

    build.mode = DisplayMode();
    for (size_t i = 0; i < categories.size(); ++i) {
        auto* box = new QGroupBox(m_contentWidget);
        m_groupBoxes.append(box);
        auto* grid = new QGridLayout(box);
        grid->setSpacing(0);
        grid->setColumnStretch(StretchColumn(build.mode), 1);
        vertical->insertWidget(static_cast<int>(i), box);
    }

    for (size_t i = 0; i < categories.size(); ++i) {
        const CFxString& category = categories[i].first;
        QGroupBox* box = m_groupBoxes[static_cast<int>(i)];
        box->setTitle(category.toQString());
        box->setCheckable(false);
        PropertyMap editable, readOnly;
        int taken = 0;
        for (int at = 0; at < m_properties->GetCount() && taken < categories[i].second; ++at) {
            const CFxPropertyDescription* property = m_properties->GetAt(at);
            if (!property || !(property->GetCategory() == category))
                continue;
            ++taken;
            (property->IsReadOnly(first.get()) ? readOnly : editable)[property->GetName()] = property;
        }
        auto* grid = static_cast<QGridLayout*>(box->layout());
        int row = 0;
        for (const PropertyMap* map : {&editable, &readOnly})
            for (const auto& entry : *map)
                if (MakeRow(entry.second, first.get(), grid, row, build))
                    ++row;
    }

    // The names of all groups ask for the widest one's room, so that the values line up; where
    // the palette is narrower they give way to the values.
    for (CFxPropertyNameLabel* name : build.names)
        name->SetPreferredWidth(build.widestLabel);

    vertical->addStretch(0);
    frame_properties->setWidget(m_contentWidget);
    frame_properties->setWidgetResizable(true);
    if (QScrollBar* restored = frame_properties->verticalScrollBar()) {
        // The range follows the new content only once its layout has been worked out.
        vertical->activate();
        m_contentWidget->resize(
            frame_properties->viewport()->width(),
            qMax(m_contentWidget->sizeHint().height(), frame_properties->viewport()->height()));
        restored->setRange(0, qMax(0, m_contentWidget->height() - frame_properties->viewport()->height()));
        restored->setValue(sliderPosition);
    }

    setUpdatesEnabled(true);
    blockSignals(wereBlocked);
    if (build.focusEditor) {
        build.focusEditor->setFocus();
        auto* field = qobject_cast<CDeZurerevoziWindowLineEdit*>(build.focusEditor);
        if (field && build.typing && field->objectName() == build.focusName && !field->isReadOnly()) {
            field->setText(build.typed);
            field->setCursorPosition(build.typedCursor);
        }
    }
    ResetSubItemSelectors(build.chosenItems);
}

std::map<QString, int> CDeZurerevoziWindow::ChosenSubItems() const {
    std::map<QString, int> chosen;
    for (const QString& selector : SubItemSelectors())
        if (auto* chooser = qobject_cast<QComboBox*>(FindEditor(selector));
            chooser && chooser->currentIndex() > 0)
            chosen[selector] = chooser->currentIndex();
    return chosen;
}

// An item the object no longer has (a vertex removed) is not kept: its chooser starts again at
// the first.
void CDeZurerevoziWindow::KeepChosenItems(const OdDbObject* first, std::map<QString, int>& chosen) const {
    for (auto it = chosen.begin(); it != chosen.end();) {
        const CFxPropertyDescription* selector = nullptr;
        for (int i = 0; m_properties && i < m_properties->GetCount() && !selector; ++i)
            if (m_properties->GetAt(i)->GetPropertyType().GetGUID().toQString() == it->first)
                selector = m_properties->GetAt(i);
        const CFxVariant items = selector ? selector->GetValue(first) : CFxVariant();
        const CFxVariantCollection* choices = items.GetCollection();
        if (choices && it->second < choices->GetCount())
            ++it;
        else
            it = chosen.erase(it);
    }
}

// An OdError ends the row where it arose: what was placed stays and the row counts, but the build
// index does not advance.
bool CDeZurerevoziWindow::MakeRow(const CFxPropertyDescription* property, const OdDbObject* first,
                                  QGridLayout* grid, int row, FxPanelBuild& build) {
    QGroupBox* box = static_cast<QGroupBox*>(grid->parentWidget());
    QWidget* editor = nullptr;
    try {
        const CFxString& guid = property->GetPropertyType().GetGUID();
        const CFxVariant value = property->GetValue(first, build.SubItemOf(guid));
        const QMetaObject* editorClass = ChooseEditorClass(property, value);
        if (build.ids.size() > 1 && IsPerPoint(guid))
            return false;

        const QString name = property->GetName().toQString();
        auto* nameLabel = new CFxPropertyNameLabel(name + QLatin1Char(' '), box);

        editor = CreateEditor(editorClass, property);
        if (editor) {
            editor->setProperty("index", build.buildIndex);
            editor->setObjectName(name);
        }

        auto* iconLabel = new QLabel(box);
        iconLabel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        iconLabel->setMinimumWidth(30);
        const QIcon icon = property->GetIcon();
        const bool hasIcon = !icon.isNull();
        if (hasIcon) {
            iconLabel->setPixmap(icon.pixmap(20, 20, QIcon::Normal, QIcon::Off));
            if (build.mode != kIconsAndLabels)
                iconLabel->setToolTip(name);
        }

        build.widestLabel = qMax(build.widestLabel, nameLabel->sizeHint().width());

        int editorColumn = 1;
        switch (build.mode) {
        case kIconsOnly:
            if (hasIcon) {
                iconLabel->setSizePolicy(nameLabel->sizePolicy());
                grid->addWidget(iconLabel, row, 0);
                delete nameLabel;
                nameLabel = nullptr;
            } else {
                grid->addWidget(nameLabel, row, 0);
                delete iconLabel;
            }
            break;
        case kLabelsOnly:
            grid->addWidget(nameLabel, row, 0);
            delete iconLabel;
            break;
        default:
            grid->addWidget(iconLabel, row, 0);
            grid->addWidget(nameLabel, row, 1);
            editorColumn = 2;
            break;
        }
        if (nameLabel)
            build.names.push_back(nameLabel);
        if (editor) {
            grid->addWidget(editor, row, editorColumn);
            if (!guid.isEmpty())
                editor->setObjectName(guid.toQString());
            FormatPropertyValue(editor, property, build.ids, value);
            // Every value takes the same least width and whatever room the names leave, so that
            // the columns of all groups line up and fit the palette.
            editor->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            editor->setMinimumWidth(build.valueWidth);
            if (build.focusIndex == build.buildIndex)
                build.focusEditor = editor;
        }
        ++build.buildIndex;
    } catch (const OdError&) {
        // An editor not yet placed in the row would otherwise float over the palette.
        if (editor && editor->parentWidget() != box)
            delete editor;
    }
    return true;
}
