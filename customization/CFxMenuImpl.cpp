/*
 * Builds each menu afresh from its CFxUIMenuItem whenever it is about to show, so captions, check
 * marks and grayed entries follow the active drawing. OnShow clears the old content, then sends
 * each entry through BuildMenuItemActions, which makes a sub-menu, a separator, one of the special
 * lists or an ordinary action. Sub-menus are themselves CFxMenuImpl objects and stay empty until
 * they open. What a menu creates is parented to it, and ClearContent relies on that parent to tell
 * what to delete from what to merely take out. Hovering sends status tips to the status bar.
 */
#include "CFxMenuImpl.h"

#include "CFxCommandContext.h"
#include "CFxDatabase.h"
#include "CFxDockWidgetImpl.h"
#include "CFxDocument.h"
#include "CFxDocumentIterator.h"
#include "CFxDocumentManager.h"
#include "CFxFileData.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxKeywordAction.h"
#include "CFxMainFrame.h"
#include "CFxMainWindowImpl.h"
#include "CFxProfileManager.h"
#include "CFxRecentFiles.h"
#include "CFxStatusBar.h"
#include "CFxSystemServices.h"
#include "CFxUIItemDefinitionImpl.h"
#include "CFxUtils.h"
#include "CViRuvavudaHistoryImpl.h"
#include "FxMenuActions.h"
#include "FxMenuText.h"

#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>

#include <algorithm>
#include <vector>

namespace {

// INPUTHISTORYMODE bits that offer recent input in context menus.
constexpr short kHistoryInMenus = 1 | 2 | 4;
// Recalled inputs looked at for the "Recent Input" sub-menu.
constexpr int kRecentInputs = 10;
// SHORTCUTMENU bits that give command menus their keyword entries.
constexpr short kCommandMenus = 4;
// OffersKeywords accepts this bit or kCommandMenus: a SHORTCUTMENU of 4, 8 or 12 offers the
// keywords, one of 3 does not.
constexpr short kEnterWithoutKeywords = 8;

// The strings are looked up in the translation context "CFxUIMenuItemImpl"; under another context
// they would show untranslated.
QString MenuItemText(const char* text) {
    return QCoreApplication::translate("CFxUIMenuItemImpl", text);
}

bool Is(const CFxString& id, const char* special) {
    return id.compareA(special) == 0;
}

CFxSystemServices* Services() {
    return GetFxSystemServices();
}

CFxDocumentManager* Documents() {
    CFxSystemServices* services = Services();
    return services ? services->GetDocumentManager() : nullptr;
}

// Null when the services, the frame or the window is absent, and also when the window is of
// another class.
CFxMainWindowImpl* MainWindow() {
    CFxSystemServices* services = Services();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    return dynamic_cast<CFxMainWindowImpl*>(frame ? frame->GetMainWindow() : nullptr);
}

void ShowStatusTip(const QString& text) {
    CFxSystemServices* services = Services();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    if (CFxStatusBar* bar = frame ? frame->GetFxStatusBar() : nullptr)
        bar->SetText(CFxString(text), true);
}

bool OffersRecentInput(const CFxUIMenuItem* item) {
    const int type = item->GetType();
    if (type != CFxUIMenuItem::kDefaultMenu && type != CFxUIMenuItem::kEditMenu &&
        type != CFxUIMenuItem::kCommandMenu && type != CFxUIMenuItem::kCommandNameMenu)
        return false;
    CFxHostAppServicesImpl* host = CFxHostAppServicesImpl::Current();
    // The mask is 7, so a mode of 4 offers recent input while 0 or 8 does not.
    return host && (host->getINPUTHISTORYMODE() & kHistoryInMenus) != 0;
}

// The command menus end with the keywords of the prompt while a command or LISP runs and
// SHORTCUTMENU offers command menus.
bool OffersKeywords(const CFxUIMenuItem* item) {
    const int type = item->GetType();
    if (type != CFxUIMenuItem::kCommandMenu && type != CFxUIMenuItem::kCommandNameMenu)
        return false;
    CFxDocument* document = ACTIVE_DOCUMENT();
    CFxCommandContext* context = document ? document->GetFxCommandContext() : nullptr;
    if (!document || !(document->IsCommandActive() || (context && context->IsLISPActive())))
        return false;
    CFxHostAppServicesImpl* host = CFxHostAppServicesImpl::Current();
    return host && (host->getSHORTCUTMENU() & (kCommandMenus | kEnterWithoutKeywords)) != 0;
}

// A grayed sub-menu stays usable without a drawing when one of its entries runs without one.
bool HasEntryWithoutDocument(CFxUIMenuItem* item) {
    CFxUIMenuItemCollection* entries = item->GetSubItems();
    // Looks one level deep: the entries of a nested sub-menu are not examined. An item without a
    // collection gives false.
    for (int i = 0; entries && i < entries->GetCount(); ++i) {
        CFxUIItemDefinition* definition = entries->GetItem(i)->GetDefinition();
        if (definition && !CFxUIItemDefinitionImpl::RequiresDocument(definition->GetId()))
            return true;
    }
    return false;
}

// The sub-menu gets the menu as its parent because addMenu() does not take ownership of a QMenu
// passed to it; ClearContent finds it through that parent. Only its title, icon and enabled state
// are set here, as its own OnShow fills it.
void AddSubMenu(CFxUIMenuItem* item, CFxMenuImpl* menu) {
    auto* sub = new CFxMenuImpl(item, menu);
    menu->addMenu(sub);
    if (CFxUIItemDefinition* definition = item->GetDefinition())
        sub->setIcon(definition->GetSmallIcon());
    CFxDocument* document = ACTIVE_DOCUMENT();
    const FxCaptionFlags caption = EvaluateCaption(item->GetName(), document);
    sub->setTitle(caption.text.toQString());
    // A grayed sub-menu cannot be opened; without a drawing it stays open when it holds an entry
    // that needs none.
    if (caption.grayed && (document || !HasEntryWithoutDocument(item)))
        sub->setEnabled(false);
}

// A file name shows as it is spelt: "&" would otherwise mark the next letter as a mnemonic.
QString EscapeMnemonics(QString text) {
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Lists the open drawings between separators, numbered from 1, with the active one checked. With
// no drawing open only the separators are added, and QMenu by default folds adjacent ones
// together.
void AddOpenDrawings(CFxMenuImpl* menu) {
    menu->addSeparator();
    CFxDocumentManager* documents = Documents();
    CFxDocumentIteratorPtr iterator = documents ? documents->NewIterator() : CFxDocumentIteratorPtr();
    if (iterator.isNull() || iterator->IsDone()) {
        menu->addSeparator();
        return;
    }
    CFxDocument* active = documents->GetActiveDocument();
    int number = 1;
    for (; !iterator->IsDone(); iterator->Next(), ++number) {
        CFxDocument* document = iterator->GetDocument();
        CFxDatabase* database = document ? document->GetFxDatabase() : nullptr;
        if (!database)
            return;
        CFxFileData* file = database->GetFileData();
        // The "&" makes the digit after it the mnemonic, so the tenth drawing, "&10 ", answers to
        // 1 again. The file name is appended after formatting, so a "%" in it is not read as a
        // format.
        QString caption = QString::asprintf("&%i ", number) +
                          EscapeMnemonics(file ? file->GetFilename().toQString() : QString());
        if (file && file->IsReadOnly())
            caption += MenuItemText(" - Read Only");
        auto* action = new CFxOpenedDocumentAction(caption, document, menu);
        if (document == active) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        menu->addAction(action);
    }
    menu->addSeparator();
}

// The list comes from the fixed profile; if the services, the profile or its list is absent, no
// files are added.
void AddRecentFiles(CFxMenuImpl* menu) {
    menu->addSeparator();
    CFxSystemServices* services = Services();
    CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    CFxProfile* fixed = profiles ? profiles->GetFixedProfile() : nullptr;
    CFxRecentFiles* recent = fixed ? fixed->GetRecentFiles() : nullptr;
    const std::vector<CFxString> files = recent ? recent->GetFiles() : std::vector<CFxString>();
    int number = 1;
    for (const CFxString& file : files) {
        // Only the caption gets native separators and doubled "&"; the action receives the path as
        // it was stored.
        const QString caption =
            QString::asprintf("&%i ", number++) + EscapeMnemonics(QDir::toNativeSeparators(file.toQString()));
        menu->addAction(new CFxRecentFileAction(caption, file, menu));
    }
    menu->addSeparator();
}

// "Repeat " and the last command line, which the definition runs from now on. Before the drawing
// has run a command there is nothing to repeat: the entry reads "Repeat" and is off (its command
// stays "_HELP", what an empty Enter runs then).
void AddRepeat(CFxUIItemDefinition* definition, CFxMenuImpl* menu) {
    auto* history = dynamic_cast<CViRuvavudaHistoryImpl*>(ACTIVE_DOCUMENT());
    CFxString last = history ? history->GetLastCommandLine() : CFxString();
    // The cast is unchecked, so the ID_REPEAT definition has to be a CFxUIItemDefinitionImpl.
    QAction* action = static_cast<CFxUIItemDefinitionImpl*>(definition)->CreateDefinitionAction();
    action->setParent(menu);
    if (last.isEmpty()) {
        last = CFxString(u"_HELP");
        action->setText(MenuItemText("Repeat ").trimmed());
        action->setEnabled(false);
    } else {
        // A last command line of "line" reads "Repeat LINE", and the upper-case form is also what
        // the definition is given.
        last.makeUpper();
        action->setText(MenuItemText("Repeat ") + last.toQString());
    }
    definition->SetCommand(last);
    menu->addAction(action);
}

void AddPaletteToggles(CFxMenuImpl* menu) {
    CFxMainWindowImpl* window = MainWindow();
    if (!window)
        return;
    // The toggles are not reparented to this menu, so ClearContent takes them out without deleting
    // them and they can be added again at the next opening.
    for (CFxDockWidgetImpl* palette : window->GetDockWidgets()) {
        if (QAction* toggle = palette->GetToggleViewAction())
            menu->addAction(toggle);
    }
}

// True means that the id is one of the special ones, even if its list came out empty; the caller
// then adds no ordinary entry for it.
bool AddSpecialEntry(CFxUIMenuItem* item, CFxUIItemDefinition* definition, CFxMenuImpl* menu) {
    const CFxString id = definition->GetId();
    if (Is(id, "menu_MOD"))
        AddOpenDrawings(menu);
    else if (Is(id, "menu_MRU"))
        AddRecentFiles(menu);
    else if (Is(id, "ID_REPEAT"))
        AddRepeat(definition, menu);
    else if (Is(id, "ID_TOOLBAR"))
        menu->addAction(new CFxToolbarAction(item->GetName().toQString(),
                                             definition->GetDescription().toQString(), menu));
    else if (Is(id, "menu_MTW"))
        AddPaletteToggles(menu);
    else
        return false;
    return true;
}

// Adds an ordinary entry, or nothing when the definition is not a CFxUIItemDefinitionImpl. The
// caption is evaluated against the active drawing, which may be null.
void AddEntry(CFxUIMenuItem* item, CFxUIItemDefinition* definition, CFxMenuImpl* menu) {
    auto* impl = dynamic_cast<CFxUIItemDefinitionImpl*>(definition);
    if (!impl)
        return;
    QAction* action = impl->CreateDefinitionAction();
    action->setParent(menu);
    CFxDocument* document = ACTIVE_DOCUMENT();
    const FxCaptionFlags caption = EvaluateCaption(item->GetName(), document);
    QString text = caption.text.toQString();
    const CFxString key = GetShortcutText(item);
    // QMenu shows the text after a tab in its shortcut column. This is display only and does not
    // register the key.
    if (!key.isEmpty())
        text += QLatin1Char('\t') + key.toQString();
    action->setText(text);
    // An entry is only ever switched off here; otherwise it keeps the state it was created with.
    if (caption.grayed || (impl->RequiresDocument() && !document))
        action->setEnabled(false);
    if (caption.checked) {
        // A style may draw the icon where the check mark belongs, so a checked entry gives up its
        // icon.
        action->setIcon(QIcon());
        action->setCheckable(true);
        action->setChecked(true);
    }
    menu->addAction(action);
}

} // namespace

// The item may be null, which gives an untitled menu that stays empty. Otherwise it has to outlive
// the menu, since every opening reads it again.
CFxMenuImpl::CFxMenuImpl(CFxUIMenuItem* item, QWidget* parent)
    : CFxMenu(item ? item->GetName().toQString() : QString(), parent), m_item(item) {
    connect(this, &QMenu::aboutToShow, this, &CFxMenuImpl::OnShow);
    connect(this, &QMenu::aboutToHide, this, &CFxMenuImpl::OnHide);
    connect(this, &QMenu::hovered, this, &CFxMenuImpl::OnHover);
}

// Empties the menu before it is rebuilt. Deletion is left to the event loop, so an action or
// sub-menu whose signal is still being handled is not destroyed under its handler.
void CFxMenuImpl::ClearContent() {
    const QList<QAction*> actions = this->actions();
    for (QAction* action : actions) {
        removeAction(action);
        // Actions with another parent, such as a palette's toggle, belong to someone else and are
        // only removed.
        if (action->parent() == this)
            action->deleteLater();
    }
    // A sub-menu's own action has the sub-menu as its parent, so the loop above removed it without
    // deleting it; deleting the sub-menu takes that action along.
    for (QMenu* sub : findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The old sub-menu remains a child until the event loop deletes it; without a name it
        // cannot be found in place of its successor.
        sub->setObjectName(QString());
        sub->deleteLater();
    }
}

void CFxMenuImpl::OnShow() {
    ClearContent();
    if (!m_item)
        return;
    // Stays true until the "Recent Input" menu has been placed, so that it is added at most once.
    bool offer = OffersRecentInput(m_item);
    CFxUIMenuItemCollection* entries = m_item->GetSubItems();
    for (int i = 0; entries && i < entries->GetCount(); ++i) {
        CFxUIMenuItem* entry = entries->GetItem(i);
        if (!entry || entry->IsObsolete())
            continue;
        // Recent input goes before the first separator that is not obsolete: A, B, separator, C
        // becomes A, B, Recent Input, separator, C. Without a separator it follows the last entry.
        if (offer && entry->IsSeparator()) {
            AddRecentInputMenu(MenuItemText("Recent Input"), this);
            offer = false;
        }
        BuildMenuItemActions(entry, this);
    }
    if (offer)
        AddRecentInputMenu(MenuItemText("Recent Input"), this);
    if (OffersKeywords(m_item)) {
        QList<QAction*> keywords;
        BuildKeywordActions(keywords, false);
        addSeparator();
        for (QAction* action : keywords) {
            // The actions arrive without a parent and addAction() does not take ownership; with
            // this parent the next ClearContent deletes them.
            action->setParent(this);
            addAction(action);
        }
    }
}

void CFxMenuImpl::OnHide() {
    ShowStatusTip(QString());
}

void CFxMenuImpl::OnHover(QAction* action) {
    if (action)
        ShowStatusTip(action->statusTip());
}

// Clears the tip over a separator or empty space, where no action would replace the previous one.
// The base class runs afterwards, so a tip it sets through hovered() is not wiped out.
void CFxMenuImpl::mouseMoveEvent(QMouseEvent* event) {
    QAction* action = actionAt(event->pos());
    if (!action || action->isSeparator())
        ShowStatusTip(QString());
    QMenu::mouseMoveEvent(event);
}

// Adds what one item stands for and returns false for a null, obsolete or undefined one. Sub-items
// are tested first, so a sub-menu needs no definition.
bool CFxMenuImpl::BuildMenuItemActions(CFxUIMenuItem* item, CFxMenuImpl* menu) {
    if (!item || !menu || item->IsObsolete())
        return false;
    if (!item->HasNoSubItems()) {
        AddSubMenu(item, menu);
        return true;
    }
    if (item->IsSeparator()) {
        menu->addSeparator();
        return true;
    }
    CFxUIItemDefinition* definition = item->GetDefinition();
    if (!definition)
        return false;
    if (!AddSpecialEntry(item, definition, menu))
        AddEntry(item, definition, menu);
    return true;
}

// Adds a sub-menu of the distinct recent inputs, or nothing when the active drawing keeps no
// history or its first recalled input is empty.
void CFxMenuImpl::AddRecentInputMenu(const QString& title, CFxMenuImpl* menu) {
    CFxDocument* document = ACTIVE_DOCUMENT();
    auto* history = dynamic_cast<CViRuvavudaHistoryImpl*>(document);
    if (!history || !menu)
        return;
    CFxDatabase* database = document->GetFxDatabase();
    const CFxUnitsFormatter* formatter = database ? database->GetUnitsFormatter() : nullptr;
    auto recall = [&] {
        CFxString text;
        // The smart pointer keeps the recalled value alive while the conversion reads it through a
        // raw pointer.
        const OdResBufPtr value = history->RecallPreviousInput(false);
        CFxUtils::ConvertToString(text, value.get(), formatter, 0);
        return text;
    };
    CFxString text = recall();
    if (text.isEmpty())
        return;
    std::vector<CFxString> texts;
    // Repeated and empty inputs use up a pass too, so fewer than ten entries may result: LINE,
    // LINE, CIRCLE and then only empty texts give two.
    for (int i = 0; i < kRecentInputs; ++i) {
        const bool known = std::any_of(texts.begin(), texts.end(),
                                       [&text](const CFxString& entry) { return entry.compare(text) == 0; });
        if (!known && !text.isEmpty())
            texts.push_back(text);
        text = recall();
    }
    QMenu* sub = menu->addMenu(title);
    for (const CFxString& entry : texts)
        sub->addAction(new CFxRecentInputAction(entry, sub));
}
