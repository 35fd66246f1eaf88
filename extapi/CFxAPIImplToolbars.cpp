// Toolbars of the customization model and the Tool Matrix, for extensions: listing, loading and
// removing toolbars, showing, hiding, docking and floating them, and placing them in the Tool
// Matrix. The model keeps every change; only loading a group and removing a toolbar save its
// files. A toolbar is named by its name or UID, without regard to case, and every toolbar of that
// name in every group is acted on.
//
// Area codes: -1 hidden (or nothing found), 0 floating, 1 left, 2 right, 3 top, 4 bottom, 5 in
// the Tool Matrix.

#include "CFxAPIImpl.h"

#include "CFxMainFrame.h"
#include "CFxMatrixToolbar.h"
#include "CFxMatrixToolbarEntry.h"
#include "CFxMatrixToolbarWidget.h"
#include "CFxString.h"
#include "CFxSystemServices.h"
#include "CFxUI.h"
#include "FxApiPeriphery.h"
#include "FxShellAccess.h"
#include "kvt_resbufW.h"

#include <QDir>
#include <QDockWidget>
#include <QMainWindow>
#include <QMetaObject>
#include <QToolBar>

#include <memory>

namespace {

// The last three codes are buffer types for the result chains: 5005 marks a string, while 5016 and
// 5017 open and close the list of one toolbar.
constexpr int kRtNorm = 5100;
constexpr int kRtError = -5001;
constexpr int kRtString = 5005;
constexpr int kRtListBegin = 5016;
constexpr int kRtListEnd = 5017;

constexpr int kAreaHidden = -1;
constexpr int kAreaFloating = 0;
constexpr int kAreaMatrix = 5;

// An area code outside -1 ... 5 is a bad argument: nothing is moved.
bool IsAreaCode(int area) {
    // Both ends count: -1 and 5 pass, -2 and 6 do not. SetToolbarPositionW has to ask this first,
    // because ToolBarArea uses the code as an array index.
    return area >= kAreaHidden && area <= kAreaMatrix;
}

using FxShell::Frame;
using FxShell::MainWindow;
using FxShell::Matrix;
using FxShell::UI;

// The main-window toolbar of the item, named by its alias; null when there is none.
QToolBar* ToolbarWidget(CFxUIToolbarItem* item) {
    QMainWindow* window = MainWindow();
    const CFxString alias = item->GetAlias();
    // The widget is found by its Qt object name, which has to equal the alias. An empty alias is
    // stopped here, since findChild given no name answers with whichever toolbar it meets first.
    return window && !alias.isEmpty() ? window->findChild<QToolBar*>(alias.toQString()) : nullptr;
}

bool Matches(const CFxUIToolbarItem* item, const CFxString& name) {
    return item->GetName().equalNoCase(name) || item->GetUID().equalNoCase(name);
}

// Calls visit(group, toolbar) for every toolbar of every group, in the model's order, until visit
// answers false. With needWindow nothing is visited while there is no main window.
template <class Visit> void ForEachToolbar(bool needWindow, Visit visit) {
    CFxUI* ui = UI();
    if (!ui || (needWindow && !MainWindow()))
        return;
    // The iterator belongs to the caller, hence the unique_ptr, which also deletes it when a
    // visitor ends the walk early.
    const std::unique_ptr<CFxUIGroupIterator> groups(ui->GetGroups());
    if (!groups)
        return;
    for (groups->Start(); !groups->IsDone(); groups->Next()) {
        CFxUIGroup* group = groups->GetCurrent();
        CFxUIToolbarItemCollection* toolbars = group ? group->GetToolbars() : nullptr;
        // A null collection ends the loop at once. Visitors must not remove toolbars or groups,
        // since the index and the iterator would run on over a changed list; RemoveToolbarW, which
        // does remove them, walks by itself.
        for (int i = 0; toolbars && i < toolbars->GetCount(); ++i) {
            CFxUIToolbarItem* item = toolbars->GetItem(i);
            if (item && !visit(group, item))
                return;
        }
    }
}

// Calls act(toolbar) for every toolbar that the name matches; true when one did.
template <class Act> bool ForEachMatch(const char16_t* name, bool needWindow, Act act) {
    // A null name matches nothing, which most callers turn into -5001. The walk goes on after a
    // match, so toolbars of the same name in several groups are all reached; where a caller
    // reports a single value, the last match that qualifies decides it.
    if (!name)
        return false;
    const CFxString wanted(name);
    bool matched = false;
    ForEachToolbar(needWindow, [&](CFxUIGroup*, CFxUIToolbarItem* item) {
        if (Matches(item, wanted)) {
            matched = true;
            act(item);
        }
        return true;
    });
    return matched;
}

// Qt answers with no area for a toolbar that was not added to the main window. That falls to the
// default and reads as hidden.
int AreaCode(Qt::ToolBarArea area) {
    switch (area) {
    case Qt::LeftToolBarArea:
        return 1;
    case Qt::RightToolBarArea:
        return 2;
    case Qt::TopToolBarArea:
        return 3;
    case Qt::BottomToolBarArea:
        return 4;
    default:
        return kAreaHidden;
    }
}

int AreaCode(Qt::DockWidgetArea area) {
    // Qt gives dock widget areas and toolbar areas the same values (left 1, right 2, top 4, bottom
    // 8), so the cast keeps the side. A dock at the top is 4 in Qt and comes out as code 3.
    return AreaCode(static_cast<Qt::ToolBarArea>(int(area)));
}

// The reverse of AreaCode, for codes 1 to 4 only and without a range check. PlaceToolbar calls it
// once -1, 0 and 5 are ruled out; code 3 reads areas[2], the top.
Qt::ToolBarArea ToolBarArea(int code) {
    static const Qt::ToolBarArea areas[] = {Qt::LeftToolBarArea, Qt::RightToolBarArea, Qt::TopToolBarArea,
                                            Qt::BottomToolBarArea};
    return areas[code - 1];
}

// Takes the toolbar out of the Tool Matrix (when it is in it) and hides it.
void LeaveMatrixHidden(CFxUIToolbarItem* item, QToolBar* toolbar) {
    // The model's flag is cleared whether or not a Tool Matrix exists; the entry in the matrix
    // goes only when there is one.
    if (item->IsInMatrix()) {
        item->SetInMatrix(false);
        if (CFxMatrixToolbar* matrix = Matrix())
            matrix->RemoveToolbar(item->GetUID());
    }
    // The item and its widget are hidden separately, because an item may have no widget.
    item->SetVisible(false);
    if (toolbar)
        toolbar->hide();
}

// Puts the toolbar at the place of the area code; false for a negative code (it stays hidden).
bool PlaceToolbar(CFxUIToolbarItem* item, QToolBar* toolbar, int area, int x, int y) {
    if (area < 0)
        return false;
    if (area == kAreaFloating) {
        // A toolbar that floats already stays where it is.
        if (toolbar && !toolbar->isFloating()) {
            // With Qt::Tool the toolbar becomes a window of its own, so the position that follows
            // is in screen coordinates. The flags have to change first, or the move would count
            // within the parent. Qt hides a widget whose window flags change; SetToolbarPositionW
            // makes the item visible afterwards.
            toolbar->setWindowFlags(toolbar->windowFlags() | Qt::Tool);
            toolbar->move(x, y);
        }
    } else if (area <= 4) {
        QMainWindow* window = MainWindow();
        if (toolbar && window) {
            // A toolbar that is a window is turned back into an ordinary child widget before the
            // main window takes it into a toolbar area.
            if (toolbar->isWindow())
                toolbar->setWindowFlags(Qt::Widget);
            window->addToolBar(ToolBarArea(area), toolbar);
        }
    } else if (area == kAreaMatrix) {
        // Code 5 changes the model alone; neither the toolbar widget nor the matrix widget is
        // touched here.
        item->SetInMatrix(true);
        item->SetMatrixIndex(-1);
    }
    return true;
}

// The list records of one toolbar: list begin, UID, name, group name, list end. Null when a
// record cannot be made.
kvt_resbufW* ToolbarRecords(CFxAPIImpl& api, CFxUIGroup* group, CFxUIToolbarItem* item) {
    // The result is (5016)(5005 UID)(5005 name)(5005 group)(5017), owned by the caller. If this
    // first buffer cannot be made, tail is null and the first pass of the loop returns, so tail is
    // valid after the loop.
    kvt_resbufW* head = api.NewRbW(kRtListBegin);
    kvt_resbufW* tail = head;
    for (const CFxString& text : {item->GetUID(), item->GetName(), group->GetName()}) {
        kvt_resbufW* record = tail ? api.NewRbW(kRtString) : nullptr;
        if (record)
            record->value.string = api.StrDupW(text.c_str());
        // A record whose text could not be copied is not linked yet, so it is freed apart from the
        // list built so far.
        if (!record || !record->value.string) {
            api.FreeResbufChainW(record);
            api.FreeResbufChainW(head);
            return nullptr;
        }
        tail = tail->next = record;
    }
    tail->next = api.NewRbW(kRtListEnd);
    if (!tail->next) {
        api.FreeResbufChainW(head);
        return nullptr;
    }
    return head;
}

// The list of the toolbars that pass the test. A chain given on entry is kept, and the list is
// linked in after its last record: writing over the caller's pointer would lose the chain it holds.
int ListToolbars(CFxAPIImpl& api, kvt_resbufW** chain, bool matrixOnly) {
    if (!chain)
        return kRtError;
    // The new list is built aside, so a failure halfway frees only the new records and the
    // caller's chain is still as it came.
    kvt_resbufW* head = nullptr;
    kvt_resbufW* tail = nullptr;
    bool failed = false;
    ForEachToolbar(false, [&](CFxUIGroup* group, CFxUIToolbarItem* item) {
        if (matrixOnly && !item->IsInMatrix())
            return true;
        kvt_resbufW* records = ToolbarRecords(api, group, item);
        if (!records) {
            failed = true;
            return false;
        }
        (tail ? tail->next : head) = records;
        // Moves to the list end of the toolbar just added, so that the next one is linked behind
        // it.
        for (tail = records; tail->next;)
            tail = tail->next;
        return true;
    });
    if (failed) {
        api.FreeResbufChainW(head);
        return kRtError;
    }
    // Finding no toolbar is a success, and the caller's pointer stays as it was, null included.
    if (!head)
        return kRtNorm;
    if (!*chain) {
        *chain = head;
    } else {
        kvt_resbufW* last = *chain;
        while (last->next)
            last = last->next;
        last->next = head;
    }
    return kRtNorm;
}

// The ANSI form of a list: built wide, converted, and linked in as the wide form does.
int ListToolbarsA(CFxAPIImpl& api, kvt_resbufA** chain, bool matrixOnly) {
    if (!chain)
        return kRtError;
    // Starting from null makes ListToolbars build a separate chain. The caller's ANSI chain is
    // touched only after the conversion has worked.
    kvt_resbufW* wide = nullptr;
    const int result = ListToolbars(api, &wide, matrixOnly);
    kvt_resbufA* converted = wide ? api.ConvertToA(wide) : nullptr;
    api.FreeResbufChainW(wide);
    if (wide && !converted)
        return kRtError;
    // Reached with an empty list (5100) or with a wide list that failed (-5001); the wide result
    // tells which.
    if (!converted)
        return result;
    if (!*chain) {
        *chain = converted;
    } else {
        kvt_resbufA* last = *chain;
        while (last->next)
            last = last->next;
        last->next = converted;
    }
    return result;
}

template <class Collection> int Count(Collection* collection) {
    // A collection that the group does not have counts as empty.
    return collection ? collection->GetCount() : 0;
}

// Whether the group holds no item a user can see or press; its command definitions do not count.
bool HoldsNoItems(CFxUIGroup* group) {
    // One sum over the kinds of items: a single accelerator or menu is enough to keep a group
    // loaded after its last toolbar has gone.
    const int total = Count(group->GetToolbars()) + Count(group->GetMenus()) +
                      Count(group->GetContextMenus()) + Count(group->GetDoubleClickActions()) +
                      Count(group->GetMouseClicks()) + Count(group->GetMouseShiftClicks()) +
                      Count(group->GetMouseCtrlClicks()) + Count(group->GetMouseCtrlShiftClicks()) +
                      Count(group->GetTabletClicks()) + Count(group->GetTabletShiftClicks()) +
                      Count(group->GetTabletCtrlClicks()) + Count(group->GetTabletCtrlShiftClicks()) +
                      Count(group->GetAccelerators()) + Count(group->GetTabletMenus()) +
                      Count(group->GetTempOverrideKeys());
    return total == 0;
}

// Takes the first toolbar that the name matches out of the list; true when one was.
bool RemoveFirstMatch(CFxUIToolbarItemCollection* toolbars, const CFxString& name,
                      CFxUIToolbarItem** removed) {
    // Returns right after a removal, when the later indexes are no longer valid. A match that
    // Remove refuses is passed over and the search goes on. The item is only taken off the list,
    // not deleted; the caller learns through removed which one it was.
    for (int i = 0; toolbars && i < toolbars->GetCount(); ++i) {
        CFxUIToolbarItem* item = toolbars->GetItem(i);
        if (item && Matches(item, name) && toolbars->Remove(item)) {
            if (removed)
                *removed = item;
            return true;
        }
    }
    return false;
}

} // namespace

int CFxAPIImpl::GetUIStringA(char* buffer, int size) {
    return FxAnsiTwin(*this, buffer, size, FxAnsiAnswer::kCutOnSuccess,
                      [this](char16_t* wide, int room) { return GetUIStringW(wide, room); });
}

int CFxAPIImpl::GetUIStringW(char16_t* buffer, int size) {
    ClearError();
    if (!buffer || size <= 0)
        return kRtError;
    // The text is the name of the main customization group.
    CFxUI* ui = UI();
    // Without a UI model the iterator is null and the loop below does nothing. The name then stays
    // empty and the answer is -5001, as it is when no group is the main one.
    const std::unique_ptr<CFxUIGroupIterator> groups(ui ? ui->GetGroups() : nullptr);
    CFxString name;
    for (groups ? groups->Start() : void(); groups && !groups->IsDone(); groups->Next()) {
        if (CFxUIGroup* group = groups->GetCurrent(); group && group->IsMain()) {
            name = group->GetName();
            break;
        }
    }
    return !name.isEmpty() && FxCopyWhole(name.toQString(), buffer, size) ? kRtNorm : kRtError;
}

int CFxAPIImpl::GetToolbarListA(kvt_resbufA** chain) {
    ClearError();
    return ListToolbarsA(*this, chain, false);
}

int CFxAPIImpl::GetToolbarListW(kvt_resbufW** chain) {
    ClearError();
    return ListToolbars(*this, chain, false);
}

int CFxAPIImpl::GetMatrixToolbarListA(kvt_resbufA** chain) {
    ClearError();
    return ListToolbarsA(*this, chain, true);
}

int CFxAPIImpl::GetMatrixToolbarListW(kvt_resbufW** chain) {
    ClearError();
    return ListToolbars(*this, chain, true);
}

int CFxAPIImpl::LoadMenuGroupA(const char* file) {
    ClearError();
    // The widened text is held by a temporary that lives until the wide call returns. The other
    // ANSI functions that take a name use the same pattern.
    return LoadMenuGroupW(FxWideArg(file).get());
}

// Loads a customization file as a group, lists its toolbars in the current workspace, shows them
// and saves. Without a current workspace the toolbars are shown all the same, just not listed in
// one.
int CFxAPIImpl::LoadMenuGroupW(const char16_t* file) {
    ClearError();
    CFxUI* ui = UI();
    if (!file || !*file || !ui)
        return kRtError;
    CFxUIGroup* group = nullptr;
    // Separators are brought to the platform's form, so on Windows C:/menus/a becomes C:\menus\a.
    // The load has to succeed and also hand back a group.
    if (!ui->LoadFile(CFxString(QDir::toNativeSeparators(QString::fromStdU16String(file))), group) || !group)
        return kRtError;
    CFxUIToolbarItemCollection* toolbars = group->GetToolbars();
    CFxUIWorkspace* workspace = ui->GetCurrentWorkspace();
    CFxUIToolbarItemCollection* shown = workspace ? workspace->GetToolbars() : nullptr;
    for (int i = 0; shown && toolbars && i < toolbars->GetCount(); ++i)
        shown->Add(toolbars->GetItem(i));
    // The order matters: the toolbars are listed in the workspace before the refresh and marked
    // visible after it, and the save comes last so that both changes are in the model by then.
    ui->Refresh(false);
    for (int i = 0; toolbars && i < toolbars->GetCount(); ++i) {
        if (CFxUIToolbarItem* item = toolbars->GetItem(i))
            item->SetVisible(true);
    }
    ui->Save();
    return kRtNorm;
}

int CFxAPIImpl::RemoveToolbarA(const char* name) {
    ClearError();
    return RemoveToolbarW(FxWideArg(name).get());
}

int CFxAPIImpl::RemoveToolbarW(const char16_t* name) {
    ClearError();
    CFxUI* ui = UI();
    if (!name || !*name || !ui)
        return kRtError;
    const CFxString wanted(name);
    // The workspaces let go first. LoadMenuGroupW lists a group's own items in a workspace, and
    // the second walk below deletes those items.
    if (const std::unique_ptr<CFxUIIterator<CFxUIWorkspace>> workspaces{ui->GetWorkspaces()}) {
        for (workspaces->Start(); !workspaces->IsDone(); workspaces->Next()) {
            if (CFxUIWorkspace* workspace = workspaces->GetCurrent())
                RemoveFirstMatch(workspace->GetToolbars(), wanted, nullptr);
        }
    }
    bool removedAny = false;
    CFxString unload;
    if (const std::unique_ptr<CFxUIGroupIterator> groups{ui->GetGroups()}) {
        for (groups->Start(); !groups->IsDone(); groups->Next()) {
            CFxUIGroup* group = groups->GetCurrent();
            if (!group)
                continue;
            CFxUIToolbarItem* removed = nullptr;
            const bool removedHere = RemoveFirstMatch(group->GetToolbars(), wanted, &removed);
            // The item is deleted only once it has left its group's list, and the pointer is not
            // used again.
            if (removed)
                ui->DeleteToolbarItem(removed);
            removedAny = removedAny || removedHere;
            // A group named so, or one this removal left without items, goes with it.
            if (group->GetName().equalNoCase(wanted) || (removedHere && HoldsNoItems(group))) {
                // The main group stays loaded even when it bears the wanted name or has just lost
                // its last item.
                if (!group->IsMain()) {
                    unload = group->GetName();
                    break;
                }
            }
        }
    }
    // Unloading deletes the group, so it waits until the walk over the groups has ended.
    if (!unload.isEmpty() && ui->UnloadGroup(unload))
        removedAny = true;
    // Success takes a toolbar removed from a group or a group unloaded. An entry taken from a
    // workspace alone does not count, and nothing is saved then.
    if (!removedAny)
        return kRtError;
    ui->Refresh(false);
    ui->Save();
    return kRtNorm;
}

int CFxAPIImpl::ShowToolbarA(const char* name) {
    ClearError();
    return SetToolbarVisible(FxWideArg(name).get(), 1);
}

int CFxAPIImpl::ShowToolbarW(const char16_t* name) {
    ClearError();
    return SetToolbarVisible(name, 1);
}

int CFxAPIImpl::HideToolbarA(const char* name) {
    ClearError();
    return SetToolbarVisible(FxWideArg(name).get(), 0);
}

int CFxAPIImpl::HideToolbarW(const char16_t* name) {
    ClearError();
    return SetToolbarVisible(name, 0);
}

// Needs no main window, since only the model is changed. Any value but 0 shows the toolbars; a
// null name or one without a match gives -5001.
int CFxAPIImpl::SetToolbarVisible(const char16_t* name, int visible) {
    return ForEachMatch(name, false, [visible](CFxUIToolbarItem* item) { item->SetVisible(visible != 0); })
               ? kRtNorm
               : kRtError;
}

int CFxAPIImpl::ShowToolbarConfig() {
    ClearError();
    // The command travels as a chain of one string buffer. If its text cannot be copied the
    // command is not run, and the buffer is freed in either case.
    kvt_resbufW* command = NewRbW(kRtString);
    if (!command)
        return kRtError;
    command->value.string = StrDupW(u"_TBCONFIG");
    const int result = command->value.string ? CmdW(command) : kRtError;
    FreeResbufChainW(command);
    return result;
}

int CFxAPIImpl::AddToolbarToMatrixA(const char* name, int position) {
    ClearError();
    return AddToolbarToMatrixW(FxWideArg(name).get(), position);
}

int CFxAPIImpl::AddToolbarToMatrixW(const char16_t* name, int position) {
    ClearError();
    const bool matched = ForEachMatch(name, true, [position](CFxUIToolbarItem* item) {
        CFxMatrixToolbar* matrix = Matrix();
        // A toolbar already in the matrix is taken out before the new index is set, so that its
        // old entry does not remain.
        if (item->IsInMatrix() && matrix)
            matrix->RemoveToolbar(item->GetUID());
        item->SetInMatrix(true);
        item->SetMatrixIndex(position);
        item->SetVisible(true);
    });
    return matched ? kRtNorm : kRtError;
}

int CFxAPIImpl::RemoveToolbarFromMatrixA(const char* name) {
    ClearError();
    return RemoveToolbarFromMatrixW(FxWideArg(name).get());
}

int CFxAPIImpl::RemoveToolbarFromMatrixW(const char16_t* name) {
    ClearError();
    const bool matched = ForEachMatch(name, true, [](CFxUIToolbarItem* item) {
        item->SetVisible(false);
        if (CFxMatrixToolbar* matrix = Matrix())
            matrix->RemoveToolbar(item->GetUID());
    });
    return matched ? kRtNorm : kRtError;
}

int CFxAPIImpl::IsMatrixToolbarExpandedA(const char* name, int* state) {
    ClearError();
    return IsMatrixToolbarExpandedW(FxWideArg(name).get(), state);
}

// The state becomes 1 for expanded and 0 for collapsed. It stays -1 when no match is both in the
// matrix and visible; the status is still 5100 if the name matched at all.
int CFxAPIImpl::IsMatrixToolbarExpandedW(const char16_t* name, int* state) {
    ClearError();
    if (!state)
        return kRtError;
    *state = -1;
    const bool matched = ForEachMatch(name, true, [state](CFxUIToolbarItem* item) {
        if (item->IsInMatrix() && item->IsVisible())
            *state = item->IsExpandedInMatrix() ? 1 : 0;
    });
    return matched ? kRtNorm : kRtError;
}

int CFxAPIImpl::ExpandMatrixToolbarA(const char* name, int state) {
    ClearError();
    return ExpandMatrixToolbarW(FxWideArg(name).get(), state);
}

int CFxAPIImpl::ExpandMatrixToolbarW(const char16_t* name, int state) {
    ClearError();
    CFxMatrixToolbar* matrix = Matrix();
    if (!MainWindow() || !matrix)
        return kRtError;
    // In the small view the call succeeds without looking at the name or changing a state.
    if (matrix->IsSmallView())
        return kRtNorm;
    bool found = false;
    ForEachMatch(name, true, [&](CFxUIToolbarItem* item) {
        if (!item->IsInMatrix() || !item->IsVisible())
            return;
        // Counts only toolbars visible in the matrix, so one that exists elsewhere gives -5001.
        // The answer of ForEachMatch itself is not used for that reason.
        found = true;
        // Without an entry in the matrix the state goes to the model alone, which the entry
        // follows once the toolbar shows there.
        CFxMatrixToolbarEntry* entry = matrix->FindToolbar(item->GetUID());
        // The widget's method is called by its name through Qt's meta-object system. It has to
        // remain a slot or invokable method taking one bool, because a mismatch shows only at run
        // time.
        if (CFxMatrixToolbarWidget* widget = entry ? entry->GetWidget() : nullptr)
            QMetaObject::invokeMethod(widget, "expandToolbar", Q_ARG(bool, state > 0));
        else
            item->SetExpandedInMatrix(state > 0);
    });
    return found ? kRtNorm : kRtError;
}

int CFxAPIImpl::GetToolbarDockA(const char* name, int* area) {
    ClearError();
    return GetToolbarDockW(FxWideArg(name).get(), area);
}

// Hidden matches are skipped, the model tells whether a toolbar is in the matrix, and the widget
// answers for the other places. A visible toolbar docked at the top ends as 3; a name whose
// matches are all hidden gives -1 with 5100.
int CFxAPIImpl::GetToolbarDockW(const char16_t* name, int* area) {
    ClearError();
    if (!area)
        return kRtError;
    *area = kAreaHidden;
    const bool matched = ForEachMatch(name, true, [area](CFxUIToolbarItem* item) {
        if (!item->IsVisible())
            return;
        if (item->IsInMatrix()) {
            *area = kAreaMatrix;
            return;
        }
        // A toolbar without its widget has no place to report.
        QToolBar* toolbar = ToolbarWidget(item);
        QMainWindow* window = MainWindow();
        if (toolbar && window)
            *area = toolbar->isFloating() ? kAreaFloating : AreaCode(window->toolBarArea(toolbar));
    });
    return matched ? kRtNorm : kRtError;
}

int CFxAPIImpl::DockToolbarA(const char* name, int area) {
    ClearError();
    return DockToolbarW(FxWideArg(name).get(), area);
}

int CFxAPIImpl::DockToolbarW(const char16_t* name, int area) {
    ClearError();
    // For area 0 this means that a docked toolbar floats at 0, 0.
    return SetToolbarPositionW(name, area, 0, 0, 1, -1);
}

int CFxAPIImpl::SetToolbarPositionA(const char* name, int area, int x, int y, int rows, int index) {
    ClearError();
    return SetToolbarPositionW(FxWideArg(name).get(), area, x, y, rows, index);
}

int CFxAPIImpl::SetToolbarPositionW(const char16_t* name, int area, int x, int y, int, int) {
    ClearError();
    if (!IsAreaCode(area)) {
        SetErrno(KVT_ERRNO_BAD_VALUE);
        return kRtError;
    }
    // Each match is taken out of the matrix and hidden, then placed, then shown. With -1
    // PlaceToolbar answers false and the toolbar stays hidden. The coordinates count only for area
    // 0, and the last two arguments have no effect.
    const bool matched = ForEachMatch(name, true, [=](CFxUIToolbarItem* item) {
        QToolBar* toolbar = ToolbarWidget(item);
        LeaveMatrixHidden(item, toolbar);
        if (PlaceToolbar(item, toolbar, area, x, y))
            item->SetVisible(true);
    });
    return matched ? kRtNorm : kRtError;
}

int CFxAPIImpl::GetMatrixDockW(int* area) {
    ClearError();
    if (!area)
        return kRtError;
    *area = kAreaHidden;
    QMainWindow* window = MainWindow();
    if (!window)
        return kRtError;
    CFxMatrixToolbar* matrix = Matrix();
    // A missing or hidden Tool Matrix is an answer and not a failure: -1 with 5100.
    if (!matrix || !matrix->isVisible())
        return kRtNorm;
    *area = kAreaFloating;
    QWidget* host = matrix->parentWidget();
    if (!host)
        return kRtError;
    auto* dock = qobject_cast<QDockWidget*>(host);
    // A host that is a window, or that is no dock widget, keeps the 0 set above. Only a docked one
    // has a side to ask the main window for.
    if (host->isWindow() || !dock)
        return kRtNorm;
    *area = AreaCode(window->dockWidgetArea(dock));
    return kRtNorm;
}

int CFxAPIImpl::SetMatrixDockW(int area) {
    ClearError();
    if (!IsAreaCode(area)) {
        SetErrno(KVT_ERRNO_BAD_VALUE);
        return kRtError;
    }
    QMainWindow* window = MainWindow();
    CFxMatrixToolbar* matrix = Matrix();
    QWidget* host = matrix ? matrix->parentWidget() : nullptr;
    if (!window || !host)
        return kRtError;
    // The host is hidden while it changes and shown again at the end. For -1 this line is all the
    // work there is.
    host->hide();
    auto* dock = qobject_cast<QDockWidget*>(host);
    if (area >= 0 && dock) {
        // Only 0, 1 and 2 move the dock; with 3, 4 or 5 the host is shown again where it was.
        if (area == kAreaFloating) {
            dock->setFloating(true);
        } else if (area == 1 || area == 2) {
            dock->setFloating(false);
            window->addDockWidget(area == 1 ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea, dock);
        }
    }
    if (area >= 0)
        host->show();
    return kRtNorm;
}

int CFxAPIImpl::GetMatrixDockA(int* area) {
    // No text is passed, so the ANSI form has nothing to convert.
    return GetMatrixDockW(area);
}

int CFxAPIImpl::SetMatrixDockA(int area) {
    return SetMatrixDockW(area);
}

int CFxAPIImpl::ShowAllToolbarsA(int visible) {
    return ShowAllToolbarsW(visible);
}

int CFxAPIImpl::ShowAllToolbarsW(int visible) {
    ClearError();
    // Without a main window no toolbar is visited, yet the status is 5100 all the same.
    ForEachToolbar(true, [visible](CFxUIGroup*, CFxUIToolbarItem* item) {
        item->SetVisible(visible != 0);
        return true;
    });
    return kRtNorm;
}

int CFxAPIImpl::ToolbarExistsA(const char* name, bool* exists) {
    ClearError();
    return ToolbarExistsW(FxWideArg(name).get(), exists);
}

int CFxAPIImpl::ToolbarExistsW(const char16_t* name, bool* exists) {
    ClearError();
    if (!exists)
        return kRtError;
    bool found = false;
    if (name) {
        const CFxString wanted(name);
        // Answering false at the first match ends the walk. Absence is reported through exists
        // with 5100, and so are a null name and a missing main window.
        ForEachToolbar(true, [&](CFxUIGroup*, CFxUIToolbarItem* item) {
            found = Matches(item, wanted);
            return !found;
        });
    }
    *exists = found;
    return kRtNorm;
}
