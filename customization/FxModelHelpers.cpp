/*
 * Carries the work that the customization items and file readers share, from reaching the UI
 * manager to searching, reading and writing XML. A read goes through FxParseCustomizationXml,
 * which opens and size-checks the file before the parser sees it; FxReadCustomizationXml adds the
 * message box on failure. A write first turns the document into text, compares that with what the
 * file holds and replaces the file only when they differ. The manager and the main window are
 * looked up afresh on each call and may be missing.
 */
#include "FxModelHelpers.h"
#include "FxSaveFile.h"

#include "CFxMainFrame.h"
#include "CFxMessageBox.h"
#include "CFxSystemServices.h"
#include "CFxUI.h"
#include "CFxUIItemDefinitionImpl.h"
#include "CFxUserIO.h"
#include "FxOpenFailure.h"
#include "FxRegularFileQt.h"

#include "FxPrivateRuntimeDir.h"
#include "FxXmlReader.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDomDocument>
#include <QDomElement>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QUuid>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

namespace {

// A customization file is a few megabytes at most; a larger one is refused before it is parsed.
const qint64 kMaxCustomizationFileBytes = 64 * 1024 * 1024;

QMainWindow* MainWindow() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    return frame ? frame->GetMainWindow() : nullptr;
}

// Writes one node and all below it. Kinds not named here, such as processing instructions, are
// dropped, so an XML declaration held as a node does not follow the one from writeStartDocument.
void WriteNode(QXmlStreamWriter& writer, const QDomNode& node) {
    if (node.isElement()) {
        const QDomElement element = node.toElement();
        writer.writeStartElement(element.tagName());
        const QDomNamedNodeMap map = element.attributes();
        std::vector<std::pair<QString, QString>> attributes;
        for (int i = 0; i < map.count(); ++i)
            attributes.emplace_back(map.item(i).nodeName(), map.item(i).nodeValue());
        // Qt's attribute map promises no order. Sorting by name lets an unchanged document give
        // the same bytes, which the comparison in FxWriteCustomizationXml relies on: "UID" and
        // "Name" come out as Name, UID.
        std::sort(attributes.begin(), attributes.end());
        for (const auto& attribute : attributes)
            writer.writeAttribute(attribute.first, attribute.second);
        for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
            WriteNode(writer, child);
        writer.writeEndElement();
    } else if (node.isCDATASection()) {
        // Tested before isText, which is also true for a CDATA section; the other order would
        // write it as escaped text.
        writer.writeCDATA(node.nodeValue());
    } else if (node.isText()) {
        writer.writeCharacters(node.nodeValue());
    } else if (node.isComment()) {
        writer.writeComment(node.nodeValue());
    }
}

} // namespace

CFxUI* FxUIManager() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetUI() : nullptr;
}

CFxString FxNewUid() {
    CFxUI* ui = FxUIManager();
    const CFxString uid = ui ? ui->CreateUid() : CFxString();
    if (!uid.isEmpty())
        return uid;
    // Also reached when the manager returns an empty UID. The result is a braced UUID in lower
    // case, 38 characters long.
    return CFxString(QUuid::createUuid().toString(QUuid::WithBraces).toLower());
}

void FxDeleteMenuItem(CFxUIMenuItem* item) {
    if (CFxUI* ui = FxUIManager())
        ui->DeleteMenuItem(item);
    else
        delete item;
}

void FxAddUse(CFxUIItemDefinition* definition) {
    // The count lives in the implementation class; null and other implementations fail the cast
    // and are left alone.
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

bool FxIsFile(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Compares the paths as text: "/a/b/../c.cui" equals "/a/c.cui", but a symbolic link and its
// target differ. Neither file needs to exist.
bool FxSamePath(const QString& a, const QString& b) {
    return !a.isEmpty() && !b.isEmpty() &&
           QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
               QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

QString FxConvertedFileName(const QString& baseName, const QString& source) {
    // Digesting the cleaned absolute path keeps files of one name in different folders apart,
    // while the same path gives the same name each time. The base "Menu" gives a name of the form
    // "Menu-1a2b3c4d.xml".
    const QByteArray key = QDir::cleanPath(QFileInfo(source).absoluteFilePath()).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(8);
    return baseName + QLatin1Char('-') + QString::fromLatin1(digest) + QStringLiteral(".xml");
}

QString FxLowerSuffix(const CFxString& path) {
    return QFileInfo(path.toQString()).suffix().toLower();
}

namespace {

// Walks the subtree below the element in document order without recursion, so that a deeply
// nested file cannot exhaust the stack, until visit returns true.
template <class Visit> void WalkBelow(const QDomElement& element, Visit visit) {
    if (element.isNull())
        return;
    QDomNode node = element.firstChild();
    while (!node.isNull() && node != element) {
        if (node.isElement() && visit(node))
            return;
        if (node.hasChildNodes()) {
            node = node.firstChild();
            continue;
        }
        // At a node without children, climb until one has a next sibling. Reaching the starting
        // element ends the walk, so its own siblings are not visited. With menu and toolbar inside
        // group, and item inside menu, the order is menu, item, toolbar.
        while (!node.isNull() && node != element && node.nextSibling().isNull())
            node = node.parentNode();
        if (node.isNull() || node == element)
            break;
        node = node.nextSibling();
    }
}

} // namespace

QDomElement FxFirstBelow(const QDomElement& element, const char* tag) {
    const QString name = QString::fromLatin1(tag);
    QDomElement found;
    WalkBelow(element, [&name, &found](const QDomNode& node) {
        if (node.nodeName() != name)
            return false;
        found = node.toElement();
        return true;
    });
    return found;
}

QHash<QString, QDomElement> FxFirstBelowByName(const QDomElement& element) {
    QHash<QString, QDomElement> first;
    WalkBelow(element, [&first](const QDomNode& node) {
        const QString name = node.nodeName();
        // The first element in document order stays; a plain insert would replace it with a later
        // one. Returning false throughout lets the walk cover the whole subtree.
        if (!first.contains(name))
            first.insert(name, node.toElement());
        return false;
    });
    return first;
}

QDomElement FxFirstChild(const QDomElement& element, const char* tag) {
    return element.isNull() ? QDomElement() : element.firstChildElement(QString::fromLatin1(tag));
}

bool FxIsTrueAttribute(const QDomElement& element, const char* name) {
    const QString attribute = QString::fromLatin1(name);
    return element.hasAttribute(attribute) &&
           element.attribute(attribute).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

bool FxIsTrueAttribute(const FxXmlAttributes& attributes, const char* name) {
    return attributes.value(QLatin1String(name)).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

CFxString FxAttributeText(const FxXmlAttributes& attributes, const char* name) {
    const QStringRef value = attributes.value(QLatin1String(name));
    // The reference is a slice of the reader's text without a terminating zero, so the length goes
    // along with the pointer.
    return CFxString(reinterpret_cast<const char16_t*>(value.unicode()), value.size());
}

QDomElement FxReadDomElement(FxXmlReader& reader, QDomDocument& document) {
    // Takes name and attributes from the reader's current token, so it must run while the reader
    // stands on a start element.
    const auto made = [&reader, &document]() {
        QDomElement element = document.createElement(reader.qualifiedName().toString());
        for (const FxXmlAttribute attribute : reader.attributes())
            element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
        return element;
    };
    // Without recursion: a deeply nested element cannot exhaust the stack.
    std::vector<QDomElement> open{made()};
    // The vector holds the elements still open, outermost first. For item inside menu, item is
    // pushed, then appended to menu and popped at its end; at menu's end one element is left and
    // is returned. If the input ends or fails earlier, the outermost element comes back without
    // the children still open, so the reader's error tells whether it is complete.
    while (!open.empty() && !reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            // The count includes the outermost element, so at most kFxMaxXmlDepth elements are
            // open at once.
            if (open.size() >= std::size_t(kFxMaxXmlDepth)) {
                reader.raiseError(FxXmlTooDeepMessage());
                return QDomElement();
            }
            open.push_back(made());
            break;
        case QXmlStreamReader::EndElement:
            if (open.size() > 1)
                open[open.size() - 2].appendChild(open.back());
            else
                return open.back();
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Tested before the whitespace rule, so a CDATA section of blanks alone is kept.
            if (reader.isCDATA())
                open.back().appendChild(document.createCDATASection(reader.text().toString()));
            else if (!reader.isWhitespace())
                open.back().appendChild(document.createTextNode(reader.text().toString()));
            break;
        default:
            break;
        }
    }
    return open.empty() ? QDomElement() : open.front();
}

// Only the first failing check is reported. A file found too large has already been opened and
// stays open until the caller's QFile closes it.
bool FxOpenCustomizationFile(QFile& file, QString& message) {
    const QFileInfo info(file.fileName());
    if (!info.exists())
        message = QStringLiteral("file not found");
    else if (!FxOpenRegularFile(file, QIODevice::ReadOnly))
        message = FxFileErrorReason(errno, true); // the QFile was never opened: it has no error text
    else if (file.size() > kMaxCustomizationFileBytes)
        message = QStringLiteral("file too large");
    else
        return true;
    return false;
}

QString FxXmlErrorText(const QString& message, qint64 line, qint64 column) {
    return QCoreApplication::translate("CFxUIImpl", "Xml error: %1, line = %2, column = %3 ")
        .arg(message)
        .arg(line)
        .arg(column);
}

void FxShowXmlError(const QString& error, const QString& path) {
    FxShowCustomizationWarning(error +
                               QCoreApplication::translate("CFxUIImpl", "\nwhile loading %1").arg(path));
}

bool FxParseCustomizationXml(const QString& path, QDomDocument& document, QString& error) {
    QFile file(path);
    QString message;
    int line = 0;
    int column = 0;
    if (FxOpenCustomizationFile(file, message) && FxParseXmlDocument(file, document, message, line, column))
        return true;
    // Both numbers are still 0 when the file could not be opened, so a missing file reads,
    // untranslated, "Xml error: file not found, line = 0, column = 0 ".
    error = FxXmlErrorText(message, line, column);
    return false;
}

void FxShowCustomizationWarning(const QString& text) {
    QMainWindow* window = MainWindow();
    // Without a main window the box has an empty title and no parent. exec holds the caller until
    // the box is closed.
    CFxMessageBox box(FxBox::CustomizationWarning, QMessageBox::Warning,
                      window ? window->windowTitle() : QString(), text, QMessageBox::Ok, window);
    box.exec();
}

void FxShowCustomizationNotice(const QString& text) {
    CFxUserIO::WriteNotice(CFxString(QLatin1Char('\n') + text));
}

bool FxReadCustomizationXml(const QString& path, QDomDocument& document) {
    QString error;
    if (FxParseCustomizationXml(path, document, error))
        return true;
    FxShowXmlError(error, path);
    return false;
}

QByteArray FxCustomizationXmlText(const QDomDocument& document) {
    QByteArray text;
    QXmlStreamWriter writer(&text);
    writer.setCodec("UTF-8");
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    writer.writeStartDocument();
    for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling())
        WriteNode(writer, node);
    writer.writeEndDocument();
    return text;
}

namespace {

// Whether the regular file at path holds exactly text.
bool HoldsText(const QString& path, const QByteArray& text) {
    // Comparing sizes first spares reading a file that cannot match, and isFile keeps a FIFO or
    // device from being opened.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() != text.size())
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll() == text;
}

} // namespace

bool FxWriteCustomizationXml(const QDomDocument& document, const QString& path, bool makeFolders,
                             QString* error, bool* unchanged, QByteArray* written) {
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // Set before the first return, so a failure does not leave the caller's old value standing.
    if (unchanged)
        *unchanged = false;
    if (path.isEmpty())
        return fail(QStringLiteral("no file name"));
    const QByteArray text = FxCustomizationXmlText(document);
    // A file that already holds the text is left as it is: its time stays that of its last change.
    if (HoldsText(path, text)) {
        // The text matches but the permissions may not: a file in the user folders is brought to
        // owner read and write even when nothing is written.
        if (FxIsInUserFolders(path))
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        if (unchanged)
            *unchanged = true;
        if (written)
            *written = text;
        return true;
    }
    if (makeFolders && !QDir().mkpath(QFileInfo(path).absolutePath()))
        return fail(QStringLiteral("the folder %1 cannot be made").arg(QFileInfo(path).absolutePath()));
    FxSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (FxIsInUserFolders(path))
        FxKeepPrivate(file);
    // A short write gives up the new text, so the file at path keeps its old content.
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return fail(file.errorString());
    }
    // The file at path is replaced only here, which is why written is filled afterwards.
    if (!file.commit())
        return fail(file.errorString());
    if (written)
        *written = text;
    return true;
}

// Counts by local name in exact letter case, at any depth. The whole file is read because a later
// error decides too: two groups followed by broken markup give false for groups = 2.
bool FxHoldsCustomizationGroups(const QString& path, int groups) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader reader(&file);
    int found = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("group"))
            ++found;
    }
    return !reader.hasError() && found == groups;
}
