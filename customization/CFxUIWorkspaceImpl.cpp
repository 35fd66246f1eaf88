/*
 * Builds a workspace from XML and writes it back, keeping lists of menu and toolbar items that
 * belong to the groups. Loading goes from ReadWorkspaceFile, which checks and parses a file, to
 * ReadXml, which resolves each stored group id and UID into the group's live item; entries that
 * find no item are dropped. Saving goes the other way: WriteXml produces the element, FileDocument
 * makes it the root of a document, and SaveFile hands that to the shared writer. ImportCui fills
 * the same two lists from a CUI element, where groups are looked up by name. The groups and their
 * items must therefore exist before a workspace is read or imported.
 */
#include "CFxUIWorkspaceImpl.h"

#include "CFxUIImpl.h"
#include "FxModelHelpers.h"
#include "FxOpenFailure.h"
#include "FxOwnFilesQt.h"
#include "FxRegularFileQt.h"
#include "FxSaveFile.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <memory>

namespace {

// A workspace file is a few kilobytes; anything far larger is not one.
const qint64 kMaxWorkspaceFileBytes = 16 * 1024 * 1024;

// A null group and a group whose menus are of another implementation both give null, so callers
// need a single test before they search by UID.
CFxUIMenuItemCollectionImpl* PullDownMenus(CFxUIGroup* group) {
    return group ? dynamic_cast<CFxUIMenuItemCollectionImpl*>(group->GetMenus()) : nullptr;
}

} // namespace

// The option toolbar entry is set hidden here; the other two fixed palette entries keep the state
// their own constructor gives them.
CFxUIWorkspaceImpl::CFxUIWorkspaceImpl(CFxUIImpl* ui, const CFxString& name, const CFxString& fileName)
    : m_name(name), m_fileName(fileName), m_ui(ui),
      m_dockableWindows(std::make_unique<CFxUIDockableWindowCollectionImpl>()) {
    m_optionToolBar.SetVisible(false);
}

// WriteXml and AdoptDockableWindows use the records without calling this sync themselves. The
// pointer stays owned by this workspace and must not be kept across ReadXml, which destroys the
// collection and makes a new one.
CFxUIDockableWindowCollectionImpl* CFxUIWorkspaceImpl::GetDockableWindows() {
    m_dockableWindows->SyncWithDockWidgets();
    return m_dockableWindows.get();
}

// The collections are swapped, not copied, so the other workspace ends up with this one's empty
// collection. If this workspace has even one record, or the other has none, nothing changes and no
// model change is noted.
void CFxUIWorkspaceImpl::AdoptDockableWindows(CFxUIWorkspaceImpl& other) {
    if (m_dockableWindows->GetCount() == 0 && other.m_dockableWindows->GetCount() > 0) {
        std::swap(m_dockableWindows, other.m_dockableWindows);
        FxNoteModelChange();
    }
}

// This body runs before the members are destroyed, so m_menus is already empty when its own
// destructor runs.
CFxUIWorkspaceImpl::~CFxUIWorkspaceImpl() {
    m_menus.Clear(false);
}

CFxUIGroup* CFxUIWorkspaceImpl::FindGroupById(const QString& id, CFxUIGroup* group) const {
    if (group && group->GetId().toQString() == id)
        return group;
    // The iterator is owned here and freed on every return path. Without a manager it is null, the
    // loop does not run, and only the given group can match.
    std::unique_ptr<CFxUIGroupIterator> groups(m_ui ? m_ui->GetGroups() : nullptr);
    for (; groups && !groups->IsDone(); groups->Next()) {
        if (groups->GetCurrent()->GetId().toQString() == id)
            return groups->GetCurrent();
    }
    return nullptr;
}

// A missing name or description element yields an empty attribute, so the old value is replaced by
// an empty one. The status bar differs: without its element the current setting stays, without its
// attribute the default "1" shows it, and text that is no number converts to 0 and hides it.
bool CFxUIWorkspaceImpl::ReadXml(const QDomElement& element, CFxUIGroup* group) {
    m_name = CFxString(FxFirstBelow(element, "name").attribute(QStringLiteral("workspace_name")));
    m_description = CFxString(FxFirstBelow(element, "description").attribute(QStringLiteral("description")));
    const QDomElement status = FxFirstBelow(element, "status_bar_visible");
    if (!status.isNull())
        SetStatusBarVisible(
            status.attribute(QStringLiteral("status_bar_visible"), QStringLiteral("1")).toInt() != 0);
    ReadMenus(FxFirstBelow(element, "root_menu_items"), group);
    ReadToolbars(FxFirstBelow(element, "root_toolbar_items"), group);
    // A fresh collection keeps palette records of an earlier read from mixing with those of this
    // element.
    m_dockableWindows = std::make_unique<CFxUIDockableWindowCollectionImpl>();
    FxNoteModelChange();
    m_dockableWindows->ReadXml(FxFirstChild(element, "dockable_windows"));
    return true;
}

void CFxUIWorkspaceImpl::ReadMenus(const QDomElement& root, CFxUIGroup* group) {
    for (QDomElement menu = FxFirstChild(root, "menu"); !menu.isNull();
         menu = menu.nextSiblingElement(QStringLiteral("menu"))) {
        // The UID is searched only within the group that the entry names. An unknown group gives a
        // null list, and the entry is then skipped without failing the read.
        CFxUIMenuItemCollectionImpl* list =
            PullDownMenus(FindGroupById(menu.attribute(QStringLiteral("group_id")), group));
        if (CFxUIMenuItem* item =
                list ? list->FindByUID(CFxString(menu.attribute(QStringLiteral("uid")))) : nullptr)
            m_menus.Add(item);
    }
}

void CFxUIWorkspaceImpl::ReadToolbars(const QDomElement& root, CFxUIGroup* group) {
    for (QDomElement toolbar = FxFirstChild(root, "toolbar"); !toolbar.isNull();
         toolbar = toolbar.nextSiblingElement(QStringLiteral("toolbar"))) {
        CFxUIGroup* holder = FindGroupById(toolbar.attribute(QStringLiteral("group_id")), group);
        CFxUIToolbarItemCollection* list = holder ? holder->GetToolbars() : nullptr;
        CFxUIToolbarItem* item =
            list ? list->FindByUID(CFxString(toolbar.attribute(QStringLiteral("uid")))) : nullptr;
        if (!item)
            continue;
        // The item is the group's own object, not a copy, so making it visible here shows in the
        // group's toolbar list as well.
        item->SetVisible(true);
        m_toolbars.Add(item);
    }
}

bool CFxUIWorkspaceImpl::WriteXml(QDomElement& parent) const {
    QDomDocument document = parent.ownerDocument();
    QDomElement element = document.createElement(QStringLiteral("workspace"));
    parent.appendChild(element);
    // QDomElement is a handle to a shared node, so the returned element can still be given
    // attributes and children after it was appended.
    const auto child = [&](const char* tag) {
        QDomElement made = document.createElement(QString::fromLatin1(tag));
        element.appendChild(made);
        return made;
    };
    child("name").setAttribute(QStringLiteral("workspace_name"), m_name.toQString());
    child("description").setAttribute(QStringLiteral("description"), m_description.toQString());
    child("status_bar_visible")
        .setAttribute(QStringLiteral("status_bar_visible"), m_statusBarVisible ? 1 : 0);
    // An empty element is written; ReadXml does not look at it.
    child("groups");
    QDomElement menus = child("root_menu_items");
    QDomElement toolbars = child("root_toolbar_items");
    WriteRootLists(menus, toolbars);
    QDomElement windows = child("dockable_windows");
    m_dockableWindows->WriteXml(windows);
    return true;
}

// An item that no group holds gets no entry, because there would be no group id by which ReadMenus
// or ReadToolbars could find it again.
void CFxUIWorkspaceImpl::WriteRootLists(QDomElement& menus, QDomElement& toolbars) const {
    std::unique_ptr<CFxUIGroupIterator> groups(m_ui ? m_ui->GetGroups() : nullptr);
    if (!groups)
        return;
    // Each item is written with the id of the first group, in name order, that holds this very item.
    const auto holder = [&groups](auto holds) -> CFxUIGroup* {
        // One iterator serves all the searches, so it has to be rewound each time; otherwise the
        // search for the second item would begin where the first one stopped.
        for (groups->Start(); !groups->IsDone(); groups->Next()) {
            if (holds(groups->GetCurrent()))
                return groups->GetCurrent();
        }
        return nullptr;
    };
    const auto append = [](QDomElement& list, const char* tag, CFxUIGroup* group, const CFxString& uid) {
        QDomElement entry = list.ownerDocument().createElement(QString::fromLatin1(tag));
        entry.setAttribute(QStringLiteral("group_id"), group->GetId().toQString());
        entry.setAttribute(QStringLiteral("uid"), uid.toQString());
        list.appendChild(entry);
    };
    for (int i = 0; i < m_menus.GetCount(); ++i) {
        CFxUIMenuItem* item = m_menus.GetItem(i);
        if (CFxUIGroup* group = holder([item](CFxUIGroup* candidate) {
                // Comparing pointers matters because two groups may use the same UID. If groups A
                // and B both have UID "X" and the workspace lists B's item, A's lookup returns
                // another object and the search goes on to B.
                CFxUIMenuItemCollectionImpl* list = PullDownMenus(candidate);
                return list && list->FindByUID(item->GetUID()) == item;
            }))
            append(menus, "menu", group, item->GetUID());
    }
    for (int i = 0; i < m_toolbars.GetCount(); ++i) {
        CFxUIToolbarItem* item = m_toolbars.GetItem(i);
        if (CFxUIGroup* group = holder([item](CFxUIGroup* candidate) {
                CFxUIToolbarItemCollection* list = candidate->GetToolbars();
                return list && list->FindByUID(item->GetUID()) == item;
            }))
            append(toolbars, "toolbar", group, item->GetUID());
    }
}

// WriteXml needs a parent element, so a temporary holder that is never part of the document
// receives the workspace. Appending the workspace to the document then moves it out of the holder
// and makes it the root element.
QDomDocument CFxUIWorkspaceImpl::FileDocument() const {
    QDomDocument document;
    QDomElement holder = document.createElement(QStringLiteral("holder"));
    WriteXml(holder);
    document.appendChild(holder.firstChildElement(QStringLiteral("workspace")));
    return document;
}

bool CFxUIWorkspaceImpl::SaveFile(QString* failure) const {
    if (m_fileName.isEmpty()) {
        if (failure)
            *failure = QStringLiteral("no file name");
        return false;
    }
    const QDomDocument document = FileDocument();
    // What this session did not change is not written over a file it could not read.
    if (!m_keptAsText.isEmpty() && FxCustomizationXmlText(document) == m_keptAsText)
        return true;
    return FxWriteCustomizationXml(document, m_fileName.toQString(), false, failure);
}

void CFxUIWorkspaceImpl::KeepFileAsItIs() {
    // The snapshot is the complete serialized text, so SaveFile sees a change in anything WriteXml
    // puts out, such as the name or a listed toolbar. The three fixed palette entries are not
    // written and so do not count as a change.
    m_keptAsText = FxCustomizationXmlText(FileDocument());
}

namespace {
// Reads a workspace file; false with problem empty when nothing is there, or with problem saying
// why it cannot be read (a folder, a FIFO, a link loop, no permission) or is damaged.
bool ReadWorkspaceFile(const QString& path, QDomDocument& document, QString& problem) {
    if (path.isEmpty())
        return false;
    QFile file(path);
    // exists() follows links and is false for a link whose target is gone. The extra test sends
    // such a link on to the open, so that it is reported as a problem and not as an absent file.
    if (!file.exists() && !QFileInfo(path).isSymLink())
        return false;
    if (!FxOpenRegularFile(file, QIODevice::ReadOnly)) {
        problem = FxFileErrorReason(errno, true);
        return false;
    }
    // The size is checked before parsing, so an oversized file is never loaded into a document.
    // The limit itself is allowed: 16777216 bytes pass, 16777217 are refused.
    if (file.size() > kMaxWorkspaceFileBytes) {
        problem = QStringLiteral("it is larger than %1 bytes").arg(kMaxWorkspaceFileBytes);
        return false;
    }
    QString message;
    int line = 0;
    int column = 0;
    if (FxParseXmlDocument(file, document, message, line, column))
        return true;
    problem = FxXmlProblemText(message, line, column);
    return false;
}
} // namespace

bool CFxUIWorkspaceImpl::LoadFile(QString* problem) {
    QDomDocument document;
    QString why;
    // ReadXml runs only after a complete parse, so a file that is absent or unreadable leaves the
    // workspace's fields as they were. The problem text is assigned in every case, which clears an
    // old message when the file is absent or reads well. With a null group, ids are resolved
    // through the manager alone.
    const bool read = ReadWorkspaceFile(m_fileName.toQString(), document, why);
    if (problem)
        *problem = why;
    return read && ReadXml(document.documentElement(), nullptr);
}

bool CFxUIWorkspaceImpl::LoadShippedFile(const QString& shippedPath) {
    QDomDocument document;
    QString ignored;
    return ReadWorkspaceFile(shippedPath, document, ignored) && ReadXml(document.documentElement(), nullptr);
}

bool CFxUIWorkspaceImpl::RecoverFromDamagedFile(const QString& fallbackFolder) {
    const QString path = m_fileName.toQString();
    const QString kept = path + QStringLiteral(".bad");
    // Only a regular file is kept (copying a FIFO would wait for a writer for good), and the copy
    // replaces an earlier one in one step.
    if (FxIsRegularFile(path))
        FxCopyWholeFile(path, kept, kMaxWorkspaceFileBytes, false);
    // Only the content comes from the fallback: for "work/Main.xml" the file "Main.xml" in the
    // fallback folder is read, while m_fileName stays, so a later SaveFile still writes to
    // "work/Main.xml".
    return LoadShippedFile(QDir(fallbackFolder).filePath(QFileInfo(path).fileName()));
}

void CFxUIWorkspaceImpl::DeleteFile() {
    if (!m_fileName.isEmpty() && QFile::exists(m_fileName.toQString()))
        FxRemoveAskedFile(m_fileName.toQString());
}

// The name, the status bar setting and the palette records are not touched. The palette records
// can afterwards be taken from another workspace with AdoptDockableWindows.
bool CFxUIWorkspaceImpl::ImportCui(const QDomElement& element) {
    m_description = CFxString(FxFirstChild(element, "Description").text());
    const QDomElement root = FxFirstChild(element, "WSPopRoot");
    for (QDomElement pop = FxFirstChild(root, "WSPop"); !pop.isNull();
         pop = pop.nextSiblingElement(QStringLiteral("WSPop"))) {
        // The attribute holds a group name, hence the manager's FindGroup and not FindGroupById,
        // which compares ids.
        CFxUIGroup* group =
            m_ui ? m_ui->FindGroup(CFxString(pop.attribute(QStringLiteral("MenuGroup")))) : nullptr;
        CFxUIMenuItemCollectionImpl* list = PullDownMenus(group);
        if (CFxUIMenuItem* item =
                list ? list->FindByUID(CFxString(pop.attribute(QStringLiteral("pUID")))) : nullptr)
            m_menus.Add(item);
    }
    // The toolbars are named like the pop menus: the menu group and the toolbar's UID.
    const QDomElement toolbars = FxFirstChild(element, "WSToolbarRoot");
    for (QDomElement entry = FxFirstChild(toolbars, "WSToolbar"); !entry.isNull();
         entry = entry.nextSiblingElement(QStringLiteral("WSToolbar"))) {
        CFxUIGroup* group =
            m_ui ? m_ui->FindGroup(CFxString(entry.attribute(QStringLiteral("MenuGroup")))) : nullptr;
        CFxUIToolbarItemCollection* list = group ? group->GetToolbars() : nullptr;
        CFxUIToolbarItem* item =
            list ? list->FindByUID(CFxString(entry.attribute(QStringLiteral("pUID")))) : nullptr;
        if (!item)
            continue;
        item->SetVisible(true);
        m_toolbars.Add(item);
    }
    return true;
}
