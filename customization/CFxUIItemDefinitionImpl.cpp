#include "CFxUIItemDefinitionImpl.h"

#include "FxSupportLocations.h"

#include <QDir>
#include <QDomElement>
#include <QFileInfo>

namespace {

// The commands that run while no drawing is open.
const char* const kNoDocumentIds[] = {"ID_OPEN",    "ID_NEW",   "ID_RNEW", "ID_RECOVER",  "ID_HELP",
                                      "ID_TOOLBAR", "ID_ABOUT", "ID_QUIT", "ID_REPORTBUG"};

const char* const kRepeatId = "action_Repeat";

// The file of a candidate path, or an empty text when none exists there.
QString Existing(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

QString InFolder(const CFxString& folder, const QString& name) {
    return QDir::cleanPath(folder.toQString() + QDir::separator() + name);
}

// The first element of that name anywhere below the element, or a null element.
QDomElement FirstBelow(const QDomElement& element, const char* name) {
    const QDomNodeList found = element.elementsByTagName(QString::fromLatin1(name));
    return found.isEmpty() ? QDomElement() : found.at(0).toElement();
}

} // namespace

CFxUIItemDefinitionImpl::CFxUIItemDefinitionImpl(const CFxString& id, CFxUIContext* context)
    : m_id(id), m_context(context) {}

void CFxUIItemDefinitionImpl::SetCommand(const CFxString& command) {
    m_command = command;
    m_command.trimRight();
}

QIcon CFxUIItemDefinitionImpl::GetSmallIcon() const {
    return m_smallIcon.isNull() ? m_largeIcon : m_smallIcon;
}

QIcon CFxUIItemDefinitionImpl::GetLargeIcon() const {
    return m_largeIcon.isNull() ? m_smallIcon : m_largeIcon;
}

CFxString CFxUIItemDefinitionImpl::GetSmallIconName(CFxString& folder) const {
    folder = m_iconFolder;
    return m_smallIconName;
}

CFxString CFxUIItemDefinitionImpl::GetLargeIconName(CFxString& folder) const {
    folder = m_iconFolder;
    return m_largeIconName;
}

void CFxUIItemDefinitionImpl::SetSmallIcon(const CFxString& name, const CFxString& folder) {
    m_iconFolder = folder;
    FindIcon(name, m_smallIcon, m_smallIconName);
}

void CFxUIItemDefinitionImpl::SetLargeIcon(const CFxString& name, const CFxString& folder) {
    m_iconFolder = folder;
    FindIcon(name, m_largeIcon, m_largeIconName);
}

// Looks at the name itself, the custom icon folder, the support paths in order and last the
// folder of the group's customization file.
void CFxUIItemDefinitionImpl::FindIcon(const CFxString& name, QIcon& icon, CFxString& storedName) const {
    storedName = name;
    if (name.isEmpty())
        return;
    const QString plain = name.toQString();
    if (!Existing(plain).isEmpty()) {
        icon = QIcon(plain);
        return;
    }
    QString found = Existing(InFolder(FxCustomIconFolder(), plain));
    for (const CFxString& folder : FxSupportPaths()) {
        if (!found.isEmpty())
            break;
        found = Existing(InFolder(folder, plain));
    }
    if (found.isEmpty()) {
        // A quoted name is taken as it is; otherwise a short-name "~" is dropped and the name is
        // looked for beside the group's file. Without a group the name is not looked for further.
        QString rest = plain;
        if (rest.contains(QLatin1Char('"'))) {
            found = Existing(rest.remove(QLatin1Char('"')));
        } else if (CFxUIGroup* group = GetGroup()) {
            rest.remove(QLatin1Char('~'));
            const QString folder = QFileInfo(group->GetFileName().toQString()).absolutePath();
            found = Existing(QFileInfo(folder + QDir::separator() + rest).filePath());
        }
    }
    if (found.isEmpty())
        return;
    storedName = CFxString(found);
    icon = QIcon(found);
}

bool CFxUIItemDefinitionImpl::RequiresDocument(const CFxString& id) {
    for (const char* free : kNoDocumentIds) {
        if (id.compareA(free) == 0)
            return false;
    }
    return true;
}

bool CFxUIItemDefinitionImpl::RequiresDocument() const {
    return RequiresDocument(m_id);
}

bool CFxUIItemDefinitionImpl::ReadXml(const QDomElement& element) {
    const auto text = [&element](const char* name) {
        return CFxString(element.attribute(QString::fromLatin1(name)));
    };
    m_id = text("id");
    m_name = text("name");
    SetCommand(text("command"));
    m_iconFolder = text("iconRecource");
    SetLargeIcon(text("iconName"), m_iconFolder);
    SetSmallIcon(text("smallIconName"), m_iconFolder);
    m_description = text("description");
    SetObsolete(
        element.hasAttribute(QStringLiteral("obsolete")) &&
        element.attribute(QStringLiteral("obsolete")).compare(QLatin1String("true"), Qt::CaseInsensitive) ==
            0);
    return true;
}

bool CFxUIItemDefinitionImpl::WriteXml(QDomElement& parent) {
    QDomElement element = parent.ownerDocument().createElement(QStringLiteral("definition"));
    parent.appendChild(element);
    // The repeat action takes its command from the command history, never from the file.
    if (m_id.compareA(kRepeatId) == 0)
        m_command.empty();
    const std::pair<const char*, const CFxString*> attributes[] = {
        {"id", &m_id},
        {"name", &m_name},
        {"command", &m_command},
        {"iconRecource", &m_iconFolder},
        {"iconName", &m_largeIconName},
        {"smallIconName", &m_smallIconName},
        {"description", &m_description},
    };
    for (const auto& attribute : attributes)
        element.setAttribute(QString::fromLatin1(attribute.first), attribute.second->toQString());
    if (IsObsolete())
        element.setAttribute(QStringLiteral("obsolete"), QStringLiteral("true"));
    return true;
}

bool CFxUIItemDefinitionImpl::ImportCui(const QDomElement& element) {
    const QDomElement macro = FirstBelow(element, "Macro");
    const auto text = [&macro](const char* name) { return CFxString(FirstBelow(macro, name).text()); };
    m_id = CFxString(element.attribute(QStringLiteral("UID")));
    m_name = text("Name");
    m_description = text("HelpString");
    // The CUI command keeps its trailing blanks: they are Enter in a menu macro.
    m_command = text("Command");
    const CFxString small(FirstBelow(macro, "SmallImage").attribute(QStringLiteral("Name")));
    if (!small.isEmpty())
        SetSmallIcon(small, CFxString());
    const CFxString large(FirstBelow(macro, "LargeImage").attribute(QStringLiteral("Name")));
    if (!large.isEmpty())
        SetLargeIcon(large, CFxString());
    return true;
}
