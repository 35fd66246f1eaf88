// What a right click, a customizable mouse button and a double click in a drawing view do: the
// context menu of the drawing's state assembled from every group and the registered extensions,
// the Enter that a right click stands for, and the buttons and double-click actions of the groups.
#include "CFxUIImpl.h"

#include "CFxExpressionParserData.h"
#include "CFxMainFrame.h"
#include "CFxMenuImpl.h"
#include "CFxUIButtonsCollectionImpl.h"
#include "CFxUIGroupImpl.h"
#include "CFxUIMenuItemImpl.h"
#include "FxClickState.h"
#include "FxRunCommand.h"

#include <QCursor>
#include <QMainWindow>

#include <algorithm>

namespace {

// SHORTCUTMENU bits.
constexpr short kDefaultMenu = 1;
constexpr short kEditMenu = 2;
constexpr short kCommandMenu = 4;
constexpr short kEnterWithoutKeywords = 8;

constexpr int kRtString = 5005;
constexpr int kTextLine = 1000;

// The static inside the function is built on the first call and shared by all users of this source
// file. It starts empty, and the reference lets SetInputRunner replace it in place.
std::function<void(bool, CFxDocument*, int, const CFxString&)>& InputRunner() {
    static std::function<void(bool, CFxDocument*, int, const CFxString&)> runner;
    return runner;
}

// Sends one item of text to the run-command entry of the document.
void SendInput(bool ignoreMacroSymbols, CFxDocument* document, int type, const CFxString& text) {
    // An installed runner takes the place of the run-command call; the text never goes both ways.
    if (InputRunner()) {
        InputRunner()(ignoreMacroSymbols, document, type, text);
        return;
    }
    CFxExpressionParserData options;
    RunCommandVa(ignoreMacroSymbols, document, &options, type, text.c_str(), 5000);
}

CFxUIMenuItem* NewSeparator(CFxUI& ui, int type) {
    CFxUIMenuItem* separator = ui.CreateMenuItem(type, CFxString(), CFxString(), CFxString());
    if (separator)
        separator->MakeSeparator();
    return separator;
}

// Moves the entries of a copy of the menu to the end of the assembled menu.
void AppendCopyOf(CFxUIMenuItem* menu, CFxUIMenuItem* into) {
    // The cast also yields null for a null menu, so both a missing menu and another implementation
    // add nothing.
    auto* impl = dynamic_cast<CFxUIMenuItemImpl*>(menu);
    if (!impl)
        return;
    // The entries are taken from a copy because the group keeps its own menu for the next click.
    std::unique_ptr<CFxUIMenuItemImpl> copy(new CFxUIMenuItemImpl(*impl));
    CFxUIMenuItemCollection* entries = copy->GetSubItems();
    for (int i = 0; i < entries->GetCount(); ++i)
        into->GetSubItems()->Add(entries->GetItem(i));
    // The copy is destroyed on return, so its list is emptied without deleting the entries, which
    // now belong to the assembled menu.
    entries->Clear(false);
}

// The class key that chooses the object menu: the most special one.
CFxString ObjectMenuClass(const FxClickState& state) {
    return state.classKeys.empty() ? CFxString() : state.classKeys.front();
}

CFxUIGroupImpl* GroupImpl(CFxUIGroup* group) {
    return dynamic_cast<CFxUIGroupImpl*>(group);
}

// Does nothing for a null definition or one without a context, so callers can pass on what a
// lookup gave them.
void Execute(CFxUIItemDefinition* definition) {
    CFxUIContext* context = definition ? definition->GetContext() : nullptr;
    if (context)
        context->Execute(definition);
}

} // namespace

// Setting an empty function brings back the direct run-command path in SendInput.
void CFxUIImpl::SetInputRunner(InputRunnerFunction runner) {
    InputRunner() = std::move(runner);
}

// Builds the menu but does not display it. The caller owns the result and must give it to
// DeleteAssembledMenu, or to PopUp with assembled set, because a plain delete would also take the
// extensions' items. Null means that neither groups nor extensions had an entry.
CFxUIMenuItem* CFxUIImpl::ShowContextMenuForState(int state, const CFxString& className,
                                                  const CFxString& commandName,
                                                  const std::vector<OdDbObjectId>& ids) {
    auto* menu = new CFxUIMenuItemImpl(state, className, commandName, CFxString());
    for (const auto& entry : m_groups) {
        auto* contextMenus = dynamic_cast<CFxUIMenuItemCollectionImpl*>(entry.second->GetContextMenus());
        if (CFxUIMenuItem* found =
                contextMenus ? contextMenus->FindContextMenu(state, className, commandName) : nullptr)
            AppendCopyOf(found, menu);
    }
    // Extensions are gathered first and asked afterwards, so their items follow the entries of all
    // groups.
    std::vector<CFxUIContextMenuExtension*> extensions;
    if (state == CFxUIMenuItem::kDefaultMenu) {
        for (const auto& entry : m_defaultExtensions)
            extensions.push_back(entry.second);
    } else if (state == CFxUIMenuItem::kEditMenu || state == CFxUIMenuItem::kObjectMenu) {
        for (const auto& entry : m_objectExtensions) {
            if (entry.first.equalNoCase(className))
                extensions.push_back(entry.second);
        }
    } else if (state == CFxUIMenuItem::kCommandMenu) {
        // Command extensions are looked up by the map's own key order, while the object extensions
        // above are compared without regard to case and several may match.
        const auto found = m_commandExtensions.find(commandName);
        if (found != m_commandExtensions.end())
            extensions.push_back(found->second);
    }
    for (CFxUIContextMenuExtension* extension : extensions) {
        if (!extension)
            continue;
        if (CFxUIMenuItem* item = extension->GetContextMenu(className, ids)) {
            menu->GetSubItems()->Add(NewSeparator(*this, state));
            menu->GetSubItems()->Add(item);
            menu->GetSubItems()->Add(NewSeparator(*this, state));
            // Remembered under this menu so that DeleteAssembledMenu can take the item out before
            // the tree is deleted.
            m_extensionItems[menu].push_back(item);
        }
        // Called even when the extension gave no item, so each GetContextMenu has its matching
        // end.
        extension->EndContextMenu();
    }
    if (menu->GetSubItems()->GetCount() == 0) {
        DeleteAssembledMenu(menu);
        return nullptr;
    }
    return menu;
}

void CFxUIImpl::DeleteAssembledMenu(CFxUIMenuItem* menu) {
    if (!menu)
        return;
    // The extensions' own items stay with their owners; the copies and separators go.
    const auto found = m_extensionItems.find(menu);
    if (found != m_extensionItems.end()) {
        for (CFxUIMenuItem* item : found->second)
            menu->GetSubItems()->Remove(item);
        m_extensionItems.erase(found);
    }
    delete menu;
}

// Returns true when the click was dealt with, by a menu or by sent input, and false when nothing
// was done with it. A running command is considered first, then a selection, then the idle state.
bool CFxUIImpl::ShowContextMenu() {
    const FxClickState state = FxReadClickState();
    if (!state.document || !MainFrame())
        return false;
    const short flags = state.shortcutMenu;
    if (state.commandName.compareA("_PAN") == 0)
        return true;
    CFxUIMenuItem* menu = nullptr;
    if (state.commandRunning) {
        // With flags 11 (1 + 2 + 8), a prompt without keywords gets the Enter, and one with
        // keywords gets the command menu. With flags 3, neither 8 nor 4 is set, so the click is
        // refused unless commandFlag is set.
        if (flags & kEnterWithoutKeywords) {
            if (!state.promptHasKeywords) {
                if (!state.typedText.isEmpty())
                    SendInput(false, state.document, kTextLine, state.typedText + CFxString(" "));
                else
                    SendInput(true, state.document, kRtString, CFxString());
                return true;
            }
        } else if (!(flags & kCommandMenu) && !state.commandFlag) {
            return false;
        }
        menu = ShowContextMenuForState(CFxUIMenuItem::kCommandMenu, CFxString(), state.commandName, {});
    } else if (!state.selection.empty()) {
        if (!(flags & kEditMenu))
            return false;
        menu = ShowContextMenuForState(CFxUIMenuItem::kEditMenu, CFxString(), CFxString(), state.selection);
        const CFxString objectClass = ObjectMenuClass(state);
        CFxUIMenuItem* objectMenu = objectClass.isEmpty()
                                        ? nullptr
                                        : ShowContextMenuForState(CFxUIMenuItem::kObjectMenu, objectClass,
                                                                  CFxString(), state.selection);
        menu = JoinObjectMenu(menu, objectMenu);
    } else {
        // Pending text is sent before the default-menu flag is looked at, so it goes out whatever
        // that flag says.
        if (!state.typedText.isEmpty()) {
            SendInput(true, state.document, kRtString, state.typedText + CFxString(" "));
            return true;
        }
        if (!(flags & kDefaultMenu))
            return false;
        menu = ShowContextMenuForState(CFxUIMenuItem::kDefaultMenu, CFxString(), CFxString(), {});
    }
    if (!menu)
        return false;
    if (menu->IsObsolete()) {
        DeleteAssembledMenu(menu);
        return false;
    }
    // The popup does not block, so the menu must outlive this call; PopUp takes over its deletion.
    PopUp(menu, true);
    return true;
}

// The object menu follows the edit menu after a separator; without an edit menu it is shown alone.
CFxUIMenuItem* CFxUIImpl::JoinObjectMenu(CFxUIMenuItem* editMenu, CFxUIMenuItem* objectMenu) {
    if (!objectMenu)
        return editMenu;
    if (!editMenu)
        return objectMenu;
    editMenu->GetSubItems()->Add(NewSeparator(*this, 0));
    CFxUIMenuItemCollection* entries = objectMenu->GetSubItems();
    for (int i = 0; i < entries->GetCount(); ++i)
        editMenu->GetSubItems()->Add(entries->GetItem(i));
    // The extension items move with their entries.
    const auto found = m_extensionItems.find(objectMenu);
    // Without this step the items would be deleted along with the edit menu, and the record would
    // stay under a menu that no longer exists.
    if (found != m_extensionItems.end()) {
        std::vector<CFxUIMenuItem*>& owned = m_extensionItems[editMenu];
        owned.insert(owned.end(), found->second.begin(), found->second.end());
        m_extensionItems.erase(found);
    }
    // Emptied before the delete, since the edit menu now holds these entries.
    entries->Clear(false);
    delete objectMenu;
    return editMenu;
}

QMenu* CFxUIImpl::PopUp(CFxUIMenuItem* item, bool assembled) {
    CFxMainFrame* frame = MainFrame();
    QMainWindow* window = frame ? frame->GetMainWindow() : nullptr;
    auto* menu = new CFxMenuImpl(item, window);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The destroyed signal comes from the QObject base destructor, after the menu class's own
    // destructor has run, so the item tree lasts as long as the widget needs it. Items that were
    // not assembled here are left alone.
    if (assembled)
        QObject::connect(menu, &QObject::destroyed, [this, item] { DeleteAssembledMenu(item); });
    // A QPointer turns null once its menu is gone; dropping those here keeps the list from growing
    // with every click.
    m_popups.erase(std::remove_if(m_popups.begin(), m_popups.end(),
                                  [](const QPointer<QMenu>& popup) { return popup.isNull(); }),
                   m_popups.end());
    m_popups.push_back(menu);
    menu->popup(QCursor::pos());
    return menu;
}

// Unlike PopUp, this neither shows nor records the menu, and the item stays with its owner.
QMenu* CFxUIImpl::CreatePopupMenu(CFxUIMenuItem* item, QWidget* parent) {
    if (!item)
        return nullptr;
    auto* menu = new CFxMenuImpl(item, parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    return menu;
}

void CFxUIImpl::RunMouseButtonAction(int button, int modifier) {
    const FxClickState state = FxReadClickState();
    if (!state.document)
        return;
    // Only a button without modifier depends on the shortcut flags; with a modifier the lookup
    // runs directly.
    if (modifier == 0) {
        // During a command the tested bits are 4 + 8 = 12, so flags 11 leave 8 and the button
        // action runs, while flags 3 leave 0 and the typed text is sent with a space instead.
        const short tested = state.commandRunning       ? (kCommandMenu | kEnterWithoutKeywords)
                             : !state.selection.empty() ? kEditMenu
                                                        : kDefaultMenu;
        if (!(state.shortcutMenu & tested)) {
            SendInput(true, state.document, kTextLine, state.typedText + CFxString(" "));
            return;
        }
    }
    CFxUIButton* found = nullptr;
    for (const auto& entry : m_groups) {
        CFxUIGroupImpl* group = GroupImpl(entry.second);
        CFxUIButtonsCollectionImpl* buttons = group ? group->Buttons(false, modifier) : nullptr;
        if ((found = buttons ? buttons->FindByButtonNumber(button) : nullptr))
            break;
    }
    // The search ends at the first group that has the button, so an obsolete match runs nothing
    // and later groups are not tried.
    if (found && !found->IsObsolete())
        Execute(found->GetDefinition());
}

// The first group with a definition wins, and the click state is not consulted.
void CFxUIImpl::RunMiddleButtonDoubleClick() {
    for (const auto& entry : m_groups) {
        if (CFxUIItemDefinition* definition = entry.second->GetMiddleButtonDoubleClick()) {
            Execute(definition);
            return;
        }
    }
}

void CFxUIImpl::RunDoubleClickAction() {
    const FxClickState state = FxReadClickState();
    // Needs an idle document and exactly one selected object, whose class keys could be read.
    if (!state.document || state.commandRunning || state.selection.size() != 1 || state.classKeysFailed)
        return;
    CFxUIDoubleClickAction* found = nullptr;
    for (const auto& entry : m_groups) {
        CFxUIDoubleClickActionsCollection* actions = entry.second->GetDoubleClickActions();
        // Keys are tried in order within one group before the next group is asked, so an earlier
        // group's match on a later key beats a later group's match on the first key.
        for (const CFxString& key : state.classKeys) {
            if ((found = actions ? actions->FindByClassName(key) : nullptr))
                break;
        }
        // The inner break leaves only the key loop; this one ends the group loop before found is
        // overwritten.
        if (found)
            break;
    }
    if (found && !found->IsObsolete())
        Execute(found->GetDefinition());
}
