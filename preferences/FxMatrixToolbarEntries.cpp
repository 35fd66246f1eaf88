/*
 * Records in a profile's settings which toolbars sit in the Tool Matrix and in what state. The
 * presence of a toolbar's group is itself the membership flag: writing with inMatrix false removes
 * the group, and reading takes a missing group as not in the matrix. The overloads without a store
 * find the current profile's settings and pass on to those that take one. The index they write
 * comes from the matrix widget, which is reached by class and method name alone.
 */
#include "FxMatrixToolbarEntries.h"

#include "CFxMainFrame.h"
#include "CFxProfileManager.h"
#include "CFxSettings.h"
#include "CFxSystemServices.h"
#include "FxOpenSettings.h"

#include <QMainWindow>
#include <QMetaObject>

namespace {

const CFxString kExpandedKey(u"expanded");
const CFxString kIndexKey(u"index");
const CFxString kVisibleKey(u"visible");

CFxSettings* CurrentProfileSettings() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxProfileManager* manager = services ? services->GetProfileManager() : nullptr;
    CFxProfile* profile = manager ? manager->GetCurrentProfile() : nullptr;
    return profile ? profile->GetSettings() : nullptr;
}

int MatrixToolbarIndex(const CFxString& uid) {
    QObject* matrix = FxMainWindowMatrixToolbar();
    int index = -1;
    // The method is looked up by name at run time, so renaming it still compiles; index then keeps
    // its -1, as it does without a matrix.
    if (matrix)
        QMetaObject::invokeMethod(matrix, "FindToolbarIndex", Q_RETURN_ARG(int, index),
                                  Q_ARG(CFxString, uid));
    return index;
}

} // namespace

CFxString MatrixToolbarEntryGroup(const CFxString& uid) {
    return CFxString(QStringLiteral("preferences_matrixtoolbar/toolbars/") + uid.toQString());
}

void WriteMatrixToolbarEntry(CFxSettings& settings, const CFxString& uid, bool inMatrix,
                             const FxMatrixToolbarEntry& entry) {
    const CFxString group = MatrixToolbarEntryGroup(uid);
    FxOpenSettings open(settings);
    // The store is closed on this early return too, by the destructor of open, and entry is not
    // looked at.
    if (!inMatrix) {
        settings.RemoveGroup(group);
        return;
    }
    settings.SetInt(group, kExpandedKey, entry.expanded ? 1 : 0);
    settings.SetInt(group, kIndexKey, entry.index);
    settings.SetInt(group, kVisibleKey, entry.visible ? 1 : 0);
}

bool ReadMatrixToolbarEntry(CFxSettings& settings, const CFxString& uid, FxMatrixToolbarEntry& entry) {
    const CFxString group = MatrixToolbarEntryGroup(uid);
    bool inMatrix = false;
    {
        // The inner block closes the store before it is opened again for the values, so the two
        // openings do not nest.
        FxOpenSettings open(settings);
        inMatrix = settings.HasGroup(group);
    }
    if (!inMatrix) {
        entry.expanded = true;
        return false;
    }
    FxOpenSettings open(settings);
    entry.expanded = settings.GetBool(group, kExpandedKey);
    entry.index = settings.GetInt(group, kIndexKey);
    entry.visible = settings.GetInt(group, kVisibleKey) != 0;
    return true;
}

void WriteMatrixToolbarEntry(const CFxString& uid, bool inMatrix, bool expanded, bool visible) {
    CFxSettings* settings = CurrentProfileSettings();
    if (!settings)
        return;
    FxMatrixToolbarEntry entry;
    entry.expanded = expanded;
    entry.visible = visible;
    // A toolbar outside the matrix needs no index, as its group is removed, so the widget search
    // is skipped.
    if (inMatrix)
        entry.index = MatrixToolbarIndex(uid);
    WriteMatrixToolbarEntry(*settings, uid, inMatrix, entry);
}

bool ReadMatrixToolbarEntry(const CFxString& uid, FxMatrixToolbarEntry& entry) {
    CFxSettings* settings = CurrentProfileSettings();
    // Here entry stays untouched, whereas a missing group sets expanded to true.
    if (!settings)
        return false;
    return ReadMatrixToolbarEntry(*settings, uid, entry);
}

QObject* FxMainWindowMatrixToolbar() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    QMainWindow* window = frame ? frame->GetMainWindow() : nullptr;
    if (!window || !frame->GetMatrixToolbar())
        return nullptr;
    // The search reaches children at any depth, and inherits compares names up the base classes,
    // so a subclass matches too.
    for (QObject* child : window->findChildren<QObject*>())
        if (child->inherits("CFxMatrixToolbar"))
            return child;
    return nullptr;
}
