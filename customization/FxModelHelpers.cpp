#include "FxModelHelpers.h"

#include "CFxSystemServices.h"
#include "CFxUI.h"
#include "CFxUIItemDefinitionImpl.h"

#include <QDomElement>
#include <QUuid>

CFxUI* FxUIManager() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetUI() : nullptr;
}

CFxString FxNewUid() {
    CFxUI* ui = FxUIManager();
    const CFxString uid = ui ? ui->CreateUid() : CFxString();
    if (!uid.isEmpty())
        return uid;
    return CFxString(QUuid::createUuid().toString(QUuid::WithBraces).toLower());
}

void FxDeleteMenuItem(CFxUIMenuItem* item) {
    if (CFxUI* ui = FxUIManager())
        ui->DeleteMenuItem(item);
    else
        delete item;
}

void FxAddUse(CFxUIItemDefinition* definition) {
    if (auto* impl = dynamic_cast<CFxUIItemDefinitionImpl*>(definition))
        impl->AddUse();
}

void FxReleaseUse(CFxUIItemDefinition* definition) {
    if (auto* impl = dynamic_cast<CFxUIItemDefinitionImpl*>(definition))
        impl->ReleaseUse();
}

CFxUIItemDefinition* FxFindDefinition(CFxUIGroup* group, const QString& id) {
    CFxUIItemDefinitionCollection* definitions = group ? group->GetItemDefinitions() : nullptr;
    if (!definitions || id.isEmpty())
        return nullptr;
    return definitions->Find(CFxString(id));
}

// Walks the subtree in document order without recursion, so that a deeply nested file cannot
// exhaust the stack, and stops at the first match.
QDomElement FxFirstBelow(const QDomElement& element, const char* tag) {
    if (element.isNull())
        return QDomElement();
    const QString name = QString::fromLatin1(tag);
    QDomNode node = element.firstChild();
    while (!node.isNull() && node != element) {
        if (node.isElement() && node.nodeName() == name)
            return node.toElement();
        if (node.hasChildNodes()) {
            node = node.firstChild();
            continue;
        }
        while (!node.isNull() && node != element && node.nextSibling().isNull())
            node = node.parentNode();
        if (node.isNull() || node == element)
            break;
        node = node.nextSibling();
    }
    return QDomElement();
}

QDomElement FxFirstChild(const QDomElement& element, const char* tag) {
    return element.isNull() ? QDomElement() : element.firstChildElement(QString::fromLatin1(tag));
}

bool FxIsTrueAttribute(const QDomElement& element, const char* name) {
    const QString attribute = QString::fromLatin1(name);
    return element.hasAttribute(attribute) &&
           element.attribute(attribute).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
