/*
 * Shows a drawing's layouts as tabs and turns clicks and menu picks into commands. UpdateTabs
 * stores each layout's id in its tab, and the handlers go from tab index to id to the opened
 * layout, doing nothing when that fails. BuildContextMenu records the clicked tab, which the
 * delete, rename and move slots read later. The layout to go back to is noted before an activation
 * is sent, while the old one is still active. Rebuilding blocks the bar's signals, so following
 * the drawing sends no command back to it.
 */
#include "CFxTabBar.h"

#include "CDaZedLayoutMoveCopy.h"
#include "CDaZedLayoutRename.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxLayoutRenameControl.h"
#include "CFxMenu.h"
#include "CFxMessageBox.h"
#include "CFxPreferences.h"
#include "CFxString.h"
#include "CFxSystemServices.h"
#include "FxRunCommand.h"
#include "FxSheetCommand.h"
#include "FxShellCommand.h"
#include "OdAlloc.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDictionary.h"
#include "OdDbLayout.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QScrollBar>
#include <QSignalBlocker>

#include <climits>
#include <map>
#include <vector>

namespace {

// Tab texts keep this many characters of a longer name, followed by "...".
constexpr int kShownNameLength = 31;
// The message-box flags of the duplicate-name warning: exclamation icon, OK button.
constexpr int kWarningOk = 48;

// Gives null for a null id, an object that does not open or one that is no layout, so callers test
// just the result.
OdDbLayoutPtr OpenLayout(const OdDbObjectId& id) {
    return id.isNull() ? OdDbLayoutPtr() : OdDbLayout::cast(id.openObject(OdDb::kForRead));
}

OdDbDictionaryPtr OpenLayouts(OdDbDatabase* database) {
    return OdDbDictionary::cast(database->getLayoutDictionaryId(true).openObject(OdDb::kForRead));
}

OdDbObjectId LayoutOfBlock(const OdDbObjectId& blockId) {
    OdDbObjectPtr block = blockId.openObject(OdDb::kForRead);
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(block);
    return record ? record->getLayoutId() : OdDbObjectId();
}

// The text is for display and can differ from the layout's name: a name of 40 characters shows its
// first 31 and "...", and "Model" is translated for the model space layout alone. Commands that
// need the real name must take it from the layout.
QString TabText(const OdDbLayout* layout, bool model) {
    QString text = CFxString(layout->getLayoutName());
    if (text.size() >= kShownNameLength)
        text = text.left(kShownNameLength) + QStringLiteral("...");
    if (model && text == QLatin1String("Model"))
        text = CFxTabBar::tr("Model");
    return text;
}

// The highest number after the prefix among the names that start with it; -1 when none does.
qint64 HighestNumber(const QStringList& names, const QString& prefix) {
    qint64 highest = -1;
    for (const QString& name : names) {
        if (name.startsWith(prefix))
            highest = qMax<qint64>(highest, CFxTabBar::LeadingInteger(name.mid(prefix.size())));
    }
    return highest;
}

} // namespace

void* CFxTabBar::operator new(std::size_t size) {
    return odrxAlloc(size);
}

// QObject's virtual destructor makes a delete through a base pointer, as a parent or
// WA_DeleteOnClose does it, end up here. The pair must stay together, since a block from one heap
// cannot be freed in another.
void CFxTabBar::operator delete(void* block) {
    odrxFree(block);
}

CFxTabBar::CFxTabBar(CFxDocument* document, QWidget* parent) : QTabBar(parent), m_document(document) {
    setAttribute(Qt::WA_DeleteOnClose);
    setUsesScrollButtons(true);
    setShape(QTabBar::TriangularSouth);
    setFocusPolicy(Qt::NoFocus);
    CFxPreferencesDisplay* display = FxShellDisplayPreferences();
    setVisible(display ? display->GetDisplayLayoutTabs() : true);
    connect(this, &QTabBar::currentChanged, this, &CFxTabBar::OnTabChanged);
    // The first tab added becomes current and would emit currentChanged, which is already
    // connected. This tab carries no layout id, so the first UpdateTabs finds a difference and
    // replaces it.
    const QSignalBlocker blocker(this);
    addTab(tr("Model"));
}

CFxTabBar::~CFxTabBar() = default;

OdDbDatabase* CFxTabBar::Database() const {
    return m_document ? m_document->GetFxDatabase() : nullptr;
}

QSize CFxTabBar::tabSizeHint(int index) const {
    return QTabBar::tabSizeHint(index);
}

OdDbObjectId CFxTabBar::LayoutIdAt(int index) const {
    if (index < 0 || index >= count() || !Database())
        return OdDbObjectId();
    // The tab data is the id's stub pointer kept as an integer. It means something only while its
    // database lives, hence the check for a database above; a tab without data gives 0, a null id.
    return OdDbObjectId(reinterpret_cast<OdDbStub*>(qintptr(tabData(index).toLongLong())));
}

// The tabs are rebuilt only when the sheets, their names or their order differ from the tabs
// shown: this runs at every idle prompt, thousands of times in a script.
void CFxTabBar::UpdateTabs() {
    {
        // Lasts to the end of this block. Without it, removing, adding or selecting tabs would run
        // OnTabChanged and send an activation for a change the user did not make.
        const QSignalBlocker blocker(this);
        OdDbDatabasePtr database(Database());
        if (database.isNull()) {
            while (count() > 0)
                removeTab(count() - 1);
            return;
        }
        const OdDbObjectId modelSpace = database->getModelSpaceId();
        // Sorted by key, so walking the map gives the tab order, with the Model tab at 0.
        std::map<int, OdDbObjectId> byPosition;
        OdDbDictionaryPtr layouts = OpenLayouts(database.get());
        for (OdDbDictionaryIteratorPtr it = layouts->newIterator(OdRx::kDictSorted); !it->done();
             it->next()) {
            OdDbLayoutPtr layout = OpenLayout(it->objectId());
            if (layout.isNull())
                continue;
            int position = 0;
            if (layout->getBlockTableRecordId() != modelSpace) {
                // Sheets come after the Model tab, also when a file gives them no or a negative
                // tab order.
                position = qMax<int>(layout->getTabOrder(), 1);
                // A taken position would overwrite the sheet already there. Sheets with tab orders
                // 1, 1 and 2, met in that order, get 1, 2 and 3; for equal orders the dictionary's
                // sorted order decides.
                while (byPosition.count(position))
                    ++position;
            }
            byPosition[position] = it->objectId();
        }
        const OdDbObjectId current = database->currentLayoutId();
        // Stays on the Model tab when the current layout is not among the tabs.
        int currentIndex = 0;
        QStringList texts;
        std::vector<OdDbObjectId> ids;
        for (const auto& entry : byPosition) {
            OdDbLayoutPtr layout = OpenLayout(entry.second);
            QString text = TabText(layout, layout->getBlockTableRecordId() == modelSpace);
            // Long names may share their first 31 characters. The second such tab gets one
            // trailing blank, the third two, so that no two tabs have the same text.
            while (texts.contains(text))
                text += QLatin1Char(' ');
            if (entry.second == current)
                currentIndex = texts.size();
            texts << text;
            ids.push_back(entry.second);
        }
        // Text and id are both compared: a sheet deleted and made again under its old name shows
        // the same text but has another id.
        bool same = count() == texts.size();
        for (int i = 0; same && i < count(); ++i)
            same = tabText(i) == texts[i] && LayoutIdAt(i) == ids[size_t(i)];
        if (!same) {
            while (count() > 0)
                removeTab(count() - 1);
            for (int i = 0; i < texts.size(); ++i) {
                const int index = addTab(texts[i]);
                setTabData(index, QVariant(qlonglong(reinterpret_cast<qintptr>(ids[size_t(i)].stub()))));
            }
        }
        // Checked also when the tabs stay as they are, because a command may have activated
        // another layout.
        if (currentIndex != this->currentIndex())
            setCurrentIndex(currentIndex);
    }
    FitToWindow();
}

// Puts the bar at the bottom left of its parent, as wide as its tabs but no wider than the view.
// With a horizontal scroll bar of 200 pixels in a view of 600, tabs that need 500 get 400; the
// scroll buttons reach the rest.
void CFxTabBar::FitToWindow() {
    QWidget* window = parentWidget();
    QWidget* view = m_document ? m_document->GetViewWidget() : nullptr;
    if (!window || !view)
        return;
    int tabsWidth = 0;
    for (int i = 0; i < count(); ++i)
        tabsWidth += tabSizeHint(i).width();
    const int height = count() > 0 ? tabRect(count() - 1).height() : 0;
    const int viewWidth = view->width();
    CFxPreferencesDisplay* display = FxShellDisplayPreferences();
    if (display && display->GetDisplayScrollBars()) {
        int scrollBarWidth = 0;
        // Direct children only, so that scroll bars inside nested widgets do not count.
        for (QScrollBar* bar : window->findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (bar->orientation() == Qt::Horizontal)
                scrollBarWidth = bar->width();
        }
        tabsWidth = qMin(tabsWidth, viewWidth - scrollBarWidth);
    }
    tabsWidth = qMin(tabsWidth, viewWidth);
    setGeometry(0, window->height() - height, tabsWidth, height);
}

void CFxTabBar::Activate(const OdString& layoutName) {
    FxSendSheetControl(m_document, {CFxString(u"_ACTIVATE"), CFxString(layoutName)});
}

void CFxTabBar::OnTabChanged(int index) {
    OdDbDatabase* database = Database();
    OdDbLayoutPtr layout = OpenLayout(LayoutIdAt(index));
    if (!database || layout.isNull())
        return;
    const OdDbObjectId active = database->getActiveLayoutBTRId();
    // Leaving the Model tab keeps the sheet noted before: going from Sheet1 to Model to Sheet2 by
    // clicks leaves Sheet1 as the previous one. SwitchTo, in contrast, notes the Model layout too.
    if (active != database->getModelSpaceId())
        m_previousLayout = LayoutOfBlock(active);
    Activate(layout->getLayoutName());
}

// Context menu.

namespace {

struct MenuEntry {
    const char* text;
    void (CFxTabBar::*slot)();
};

// How a row depends on the tabs: kNotModel, kPrevious and kCurrentTab grey it out when the clicked
// tab is Model, there is no previous sheet, or the clicked tab is not the current one. kHide
// leaves the row out while Model is current.
enum Availability { kAlways, kNotModel, kPrevious, kCurrentTab, kHide };

struct MenuRow {
    MenuEntry entry;
    Availability availability;
    bool separatorBefore;
};

// Rows appear in this order. The texts are only marked here and translated when the menu is built,
// so the context given must stay the class name that tr() looks under.
const MenuRow kMenu[] = {
    {{QT_TRANSLATE_NOOP("CFxTabBar", "New"), &CFxTabBar::OnNewLayout}, kAlways, false},
    {{QT_TRANSLATE_NOOP("CFxTabBar", "From Template..."), &CFxTabBar::OnFromTemplate}, kAlways, false},
    {{QT_TRANSLATE_NOOP("CFxTabBar", "Delete"), &CFxTabBar::OnDelete}, kNotModel, false},
    {{QT_TRANSLATE_NOOP("CFxTabBar", "Rename"), &CFxTabBar::OnRename}, kNotModel, false},
    {{QT_TRANSLATE_NOOP("CFxTabBar", "Move or Copy..."), &CFxTabBar::OnMoveCopy}, kNotModel, false},
    {{QT_TRANSLATE_NOOP("CFxTabBar", "Activate Previous Sheet"), &CFxTabBar::OnActivatePrevious},
     kPrevious,
     true},
    {{QT_TRANSLATE_NOOP("CFxTabBar", "Activate Model Tab"), &CFxTabBar::OnActivateModel}, kHide, false},
    {{QT_TRANSLATE_NOOP("CFxTabBar", "Page Layout Manager..."), &CFxTabBar::OnPageSetupManager},
     kCurrentTab,
     true},
    {{QT_TRANSLATE_NOOP("CFxTabBar", "Print..."), &CFxTabBar::OnPlot}, kCurrentTab, false},
    {{QT_TRANSLATE_NOOP("CFxTabBar", "Hide Sheet and Model Tabs"), &CFxTabBar::OnHide}, kAlways, true},
};

} // namespace

CFxMenu* CFxTabBar::BuildContextMenu(int index) {
    // An index out of range leaves the Model tab as the clicked one, not the tab of an earlier
    // menu.
    m_clickedIndex = 0;
    if (index < 0 || index >= count())
        return nullptr;
    m_clickedIndex = index;
    OdDbDatabase* database = Database();
    OdDbLayoutPtr previous = OpenLayout(m_previousLayout);
    // The previous layout may have been erased since, or be the Model layout noted by SwitchTo;
    // neither counts as a previous sheet.
    const bool hasPrevious =
        database && !previous.isNull() && previous->getBlockTableRecordId() != database->getModelSpaceId();
    QWidget* mainWindow = FxShellMainWindow();
    auto* menu = new CFxMenu(mainWindow ? mainWindow : window());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const MenuRow& row : kMenu) {
        if (row.availability == kHide && currentIndex() == 0)
            continue;
        if (row.separatorBefore)
            menu->addSeparator();
        const QString text = tr(row.entry.text);
        // The actions go with their menu, which is made anew for each request.
        auto* action = new QAction(text, menu);
        action->setToolTip(text);
        bool enabled = true;
        // UpdateTabs puts the Model tab first, so index 0 stands for it.
        if (row.availability == kNotModel)
            enabled = index != 0;
        else if (row.availability == kPrevious)
            enabled = hasPrevious;
        else if (row.availability == kCurrentTab)
            enabled = index == currentIndex();
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, row.entry.slot);
        menu->addAction(action);
    }
    return menu;
}

void CFxTabBar::contextMenuEvent(QContextMenuEvent* event) {
    m_clickedIndex = 0;
    if (count() == 0)
        return;
    for (int i = 0; i < count(); ++i) {
        if (tabRect(i).contains(event->pos())) {
            // popup() returns at once, so the menu outlives this call and deletes itself when it
            // closes. A click beside the tabs opens none.
            if (CFxMenu* menu = BuildContextMenu(i))
                menu->popup(QCursor::pos());
            return;
        }
    }
}

// New sheets.

int CFxTabBar::LeadingInteger(const QString& text) {
    int i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    qint64 value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        value = value * 10 + (text[i].unicode() - '0');
        // Limiting the value after each digit keeps a long run of digits from overflowing. The
        // limit is one above INT_MAX, so "-2147483648" and anything lower give INT_MIN, while
        // "99999999999" stops at 2147483648 and returns INT_MAX.
        if (value > qint64(INT_MAX) + 1)
            value = qint64(INT_MAX) + 1;
    }
    if (negative)
        return value > qint64(INT_MAX) ? INT_MIN : int(-value);
    return value > INT_MAX ? INT_MAX : int(value);
}

QString CFxTabBar::NewLayoutName(OdDbDatabase* database) {
    QStringList names;
    if (OdDbDictionaryPtr layouts = database ? OpenLayouts(database) : OdDbDictionaryPtr()) {
        for (OdDbDictionaryIteratorPtr it = layouts->newIterator(OdRx::kDictSorted); !it->done();
             it->next()) {
            if (OdDbLayoutPtr layout = OpenLayout(it->objectId()))
                names << QString(CFxString(layout->getLayoutName()));
        }
    }
    const qint64 layoutMax = HighestNumber(names, QStringLiteral("Layout"));
    QStringList sheets;
    for (const QString& name : names) {
        if (!name.startsWith(QLatin1String("Layout")))
            sheets << name;
    }
    const qint64 sheetMax = HighestNumber(sheets, QStringLiteral("Sheet"));
    // Layout1, Layout2 and Sheet1 give "Layout3"; with Sheet2 added the two are level and "Sheet3"
    // results. When no name has either prefix both are -1, which gives "Sheet0".
    const QString prefix = layoutMax > sheetMax ? QStringLiteral("Layout") : QStringLiteral("Sheet");
    // Numbers are read up to the int range, so a sheet at its end may already hold the next one.
    qint64 number = qMax(layoutMax, sheetMax) + 1;
    // The search for the highest number is case-sensitive but this test is not: beside Sheet2, a
    // sheet named "sheet3" was not counted, and the loop moves on to "Sheet4".
    while (names.contains(prefix + QString::number(number), Qt::CaseInsensitive))
        ++number;
    return prefix + QString::number(number);
}

void CFxTabBar::OnNewLayout() {
    FxSendSheetControl(m_document, {CFxString(u"_NEW"), CFxString(NewLayoutName(Database()))});
}

void CFxTabBar::OnFromTemplate() {
    FxSendSheetControl(m_document, {CFxString(u"_TEMPLATE"), CFxString(NewLayoutName(Database()))});
}

// Actions on the clicked sheet.

void CFxTabBar::OnDelete() {
    OdDbLayoutPtr layout = OpenLayout(LayoutIdAt(m_clickedIndex));
    if (layout.isNull())
        return;
    // Taken from the layout, not from the tab, whose text may be shortened or padded; the question
    // and the command then name the same sheet.
    const CFxString name(layout->getLayoutName());
    const QMessageBox::StandardButton answer = CFxMessageBox::warning(
        FxBox::DeleteSheet, FxShellMainWindow(), QCoreApplication::applicationName(),
        tr("This action will permanently delete sheet: %1. Do you want to continue?").arg(name.toQString()),
        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer != QMessageBox::Cancel)
        FxSendSheetControl(m_document, {CFxString(u"_DELETE"), name});
}

void CFxTabBar::OnRename() {
    OdDbLayoutPtr layout = OpenLayout(LayoutIdAt(m_clickedIndex));
    if (layout.isNull())
        return;
    const int clicked = m_clickedIndex;
    CDaZedLayoutRename dialog(CFxString(layout->getLayoutName()), FxShellMainWindow());
    dialog.setWindowFlags(dialog.windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
    dialog.SetLayoutName(CFxString(layout->getLayoutName()));
    // Results 0 and 1 end the loop. Result 2 goes on to the name check, and a clash warns and runs
    // the same dialog again.
    for (;;) {
        const int result = dialog.exec();
        if (result == 0 || result == 1)
            return;
        if (result != 2)
            continue;
        // The clicked tab's own text is left out, so confirming an unchanged name is no clash.
        QStringList others;
        for (int i = 0; i < count(); ++i) {
            if (i != clicked)
                others << tabText(i);
        }
        const QString name = dialog.GetLayoutName();
        if (!others.contains(name))
            return;
        if (CFxSystemServices* services = GetFxSystemServices())
            services->MessageBox(CFxString(tr("Name %1 already in use.").arg(name)), FxShellProgramName(),
                                 kWarningOk);
    }
}

void CFxTabBar::OnMoveCopy() {
    OdDbLayoutPtr layout = OpenLayout(LayoutIdAt(m_clickedIndex));
    if (layout.isNull())
        return;
    CDaZedLayoutMoveCopy dialog(CFxString(layout->getLayoutName()), FxShellMainWindow());
    dialog.setWindowFlags(dialog.windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
    dialog.exec();
}

// Activation.

void CFxTabBar::SwitchTo(const OdString& layoutName) {
    // Notes the active layout even when it is Model. Going back from Model to Sheet1 through the
    // menu therefore leaves Model as the previous layout, and the next menu greys out the entry.
    if (OdDbDatabase* database = Database())
        m_previousLayout = LayoutOfBlock(database->getActiveLayoutBTRId());
    Activate(layoutName);
}

void CFxTabBar::OnActivatePrevious() {
    OdDbLayoutPtr previous = OpenLayout(m_previousLayout);
    if (previous.isNull())
        return;
    SwitchTo(previous->getLayoutName());
}

void CFxTabBar::OnActivateModel() {
    OdDbDatabase* database = Database();
    // Found through the model space block, so it does not depend on the layout's name or on the
    // tabs.
    OdDbLayoutPtr model = database ? OpenLayout(LayoutOfBlock(database->getModelSpaceId())) : OdDbLayoutPtr();
    if (model.isNull())
        return;
    SwitchTo(model->getLayoutName());
}

void CFxTabBar::RunMacro(const char* id, const char16_t* macro) {
    FxRunDefinitionMacro(id, macro);
}

void CFxTabBar::OnPageSetupManager() {
    RunMacro("ID_PAGESETUP", u"^P_.PAGELAYOUT");
}

void CFxTabBar::OnPlot() {
    RunMacro("ID_PLOT", u"^P_.PRINT");
}

void CFxTabBar::OnHide() {
    // Changes just the preference, which the constructor reads for a new bar; this bar is not
    // hidden here.
    if (CFxPreferencesDisplay* display = FxShellDisplayPreferences())
        display->SetDisplayLayoutTabs(false);
}

// In-place rename.

void CFxTabBar::mouseDoubleClickEvent(QMouseEvent* event) {
    const int index = tabAt(event->pos());
    // Covers both the Model tab, which takes no in-place rename, and a double click beside the
    // tabs, where tabAt() gives -1.
    if (index <= 0)
        return;
    QRect rect = tabRect(index);
    // Keeps the edit field off the slanted ends of the triangular tabs: a tab 24 pixels high gives
    // 24 / 3 + 2 = 10 pixels at each side.
    const int inset = rect.height() / 3 + 2;
    rect.adjust(inset, 0, -inset, -1);
    auto* control = new CFxLayoutRenameControl(CFxString(tabText(index)), index, this);
    control->setGeometry(rect);
    control->setFrame(false);
    control->setText(tabText(index));
    // Follows setText(), which would clear a selection; the first typed character then replaces
    // the whole text.
    control->selectAll();
    control->show();
    control->setFocus();
}
