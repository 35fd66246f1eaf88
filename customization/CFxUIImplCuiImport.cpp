// The import of CUI files: each menu group becomes a customization group, the partial files listed
// under "CommonItems" are loaded before it, and the workspaces named in the file are made and
// filled. The imported groups are written as ".xml" files beside the CUI file at the next save.
#include "CFxUIImpl.h"

#include "CFxUIGroupImpl.h"
#include "CFxUIWorkspaceImpl.h"
#include "FxModelHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>

#include <memory>

namespace {

// Every element of that tag name anywhere below element, in document order.
QDomNodeList AllBelow(const QDomElement& element, const char* tag) {
    return element.elementsByTagName(QString::fromLatin1(tag));
}

QString NameOf(const QDomElement& element) {
    return FxFirstChild(element, "Name").text();
}

} // namespace

void CFxUIImpl::ImportCuiPartialFiles(const QDomElement& root, const QString& cuiPath) {
    const QDomElement common = FxFirstBelow(root, "CommonItems");
    const QString folder = QFileInfo(cuiPath).path();
    for (QDomElement partial = FxFirstChild(common, "PartialMenuFile"); !partial.isNull();
         partial = partial.nextSiblingElement(QStringLiteral("PartialMenuFile"))) {
        QString path = partial.text().trimmed();
        if (path.isEmpty())
            continue;
        if (QFileInfo(path).isRelative())
            path = folder + QDir::separator() + path;
        CFxUIGroup* ignored = nullptr;
        LoadFile(CFxString(path), ignored);
    }
}

bool CFxUIImpl::ImportCuiGroups(const QDomElement& root, const CFxString& path, bool main) {
    bool result = false;
    const QDomNodeList groups = AllBelow(root, "MenuGroup");
    for (int i = 0; i < groups.count(); ++i) {
        const QDomElement element = groups.item(i).toElement();
        auto group =
            std::make_unique<CFxUIGroupImpl>(CFxString(element.attribute(QStringLiteral("Name"))), path);
        group->SetMain(main);
        // A name already taken (by a partial file or an earlier menu group) keeps the group out of
        // the model: it is dropped instead of being filled and left nowhere.
        if (!AddGroup(group.get()))
            continue;
        CFxUIGroupImpl* added = group.release();
        if (added->ImportCuiGroup(element))
            result = true;
    }
    return result;
}

bool CFxUIImpl::ImportCuiWorkspaces(const QDomElement& root) {
    bool result = false;
    const QDomElement workspaceRoot = FxFirstBelow(root, "WorkspaceRoot");
    if (workspaceRoot.isNull())
        return false;
    const QDomNodeList configs =
        AllBelow(FxFirstBelow(workspaceRoot, "WorkspaceConfigRoot"), "WorkspaceConfig");
    for (int i = 0; i < configs.count(); ++i) {
        CFxUIWorkspace* workspace =
            CreateWorkspace(CFxString(NameOf(configs.item(i).toElement())), CFxString());
        if (!AddWorkspace(workspace))
            delete workspace;
    }
    const QDomNodeList workspaces = AllBelow(workspaceRoot, "Workspace");
    for (int i = 0; i < workspaces.count(); ++i) {
        const QDomElement element = workspaces.item(i).toElement();
        auto* workspace = dynamic_cast<CFxUIWorkspaceImpl*>(FindWorkspace(CFxString(NameOf(element))));
        if (workspace && workspace->ImportCui(element))
            result = true;
    }
    return result;
}

bool CFxUIImpl::ImportCuiFile(const CFxString& path, bool main) {
    if (!MainFrame() || path.isEmpty() || !QFileInfo(path.toQString()).isFile())
        return false;
    QDomDocument document;
    if (!ReadXmlFile(path.toQString(), document))
        return false;
    const QDomElement root = document.documentElement();
    ImportCuiPartialFiles(root, path.toQString());
    const bool groups = ImportCuiGroups(root, path, main);
    const bool workspaces = ImportCuiWorkspaces(root);
    if (!groups && !workspaces && m_collectMainProblem && m_loadDepth == 1)
        m_mainProblem = QCoreApplication::translate("CFxUIImpl", "it holds no menu group that can be read");
    return groups || workspaces;
}
