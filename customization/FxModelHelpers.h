// Small helpers that the customization items share: the UI manager that makes and deletes them,
// the use count of a definition, and the lookups the file readers make.
#pragma once

#include "CFxString.h"
#include "FxXmlDocument.h"

#include <QDomElement>
#include <QHash>
#include <QtGlobal>

class CFxUI;
class CFxUIGroup;
class CFxUIItemDefinition;
class CFxUIMenuItem;
class QByteArray;
class QDomDocument;
class QDomElement;
class QFile;
class QIODevice;
class QString;
class FxXmlAttributes;
class FxXmlReader;

// The UI manager of the system services; null when there are none (tests of single items).
CFxUI* FxUIManager();
// A new UID from the UI manager, or one made here when there is no manager.
CFxString FxNewUid();

// Deletes a menu item through the UI manager, so that its listeners hear of it.
void FxDeleteMenuItem(CFxUIMenuItem* item);

// One use more or less of a definition; null is ignored.
void FxAddUse(CFxUIItemDefinition* definition);
void FxReleaseUse(CFxUIItemDefinition* definition);
// The definition of that id in the group's definitions; null for an unknown or empty id.
CFxUIItemDefinition* FxFindDefinition(CFxUIGroup* group, const QString& id);

// True for a path that names a regular file (not a folder, FIFO or device).
bool FxIsFile(const QString& path);
// True when both paths, made absolute and clean, are the same; false when either is empty.
bool FxSamePath(const QString& a, const QString& b);
// The name of a converted customization file that belongs to one source: the base name, "-",
// eight hexadecimal digits of a digest of the source's absolute path, and ".xml".
QString FxConvertedFileName(const QString& baseName, const QString& source);
// The suffix of a file name in lower case: "cui" for "Menu.CUI".
QString FxLowerSuffix(const CFxString& path);

// The first element of that tag name anywhere below element, in document order; null when none.
QDomElement FxFirstBelow(const QDomElement& element, const char* tag);
// The first element of each name anywhere below the element, found in one walk: what FxFirstBelow
// gives for each name.
QHash<QString, QDomElement> FxFirstBelowByName(const QDomElement& element);
// The first direct child element of that tag name; null when none.
QDomElement FxFirstChild(const QDomElement& element, const char* tag);
// True when the attribute is there and reads "true" in any letter case.
bool FxIsTrueAttribute(const QDomElement& element, const char* name);

// Builds the element the reader stands on, with its attributes and all below it, as a new element
// of document (not yet placed in it); the reader is left on the element's end. Whitespace-only
// text is left out, as the document parser does. An element nested deeper than kFxMaxXmlDepth
// below it raises an error on the reader, and what was built is dropped.
QDomElement FxReadDomElement(FxXmlReader& reader, QDomDocument& document);
// True when the attribute is there and reads "true" in any letter case.
bool FxIsTrueAttribute(const FxXmlAttributes& attributes, const char* name);
// The text of an attribute of a stream reader's element, empty when missing; copied once.
CFxString FxAttributeText(const FxXmlAttributes& attributes, const char* name);

// Opens a customization file for reading: only a regular file, opened without blocking (a FIFO or
// a device would block or never end), of at most the size a customization file may have. On
// failure message says why.
bool FxOpenCustomizationFile(QFile& file, QString& message);
// "Xml error: <message>, line = <l>, column = <c> ": what a file that cannot be read reports.
QString FxXmlErrorText(const QString& message, qint64 line, qint64 column);
// The "Xml error" message box of a file that could not be read.
void FxShowXmlError(const QString& error, const QString& path);
// Reads a customization file into the document (namespaces on) without showing anything. What is
// not a regular file, is far too large, cannot be opened or is not well-formed XML gives false,
// with error set to "Xml error: <reason>, line = <l>, column = <c> ".
bool FxParseCustomizationXml(const QString& path, QDomDocument& document, QString& error);
// FxParseCustomizationXml that reports a failure in the "Xml error" message box, titled and
// parented like the main window.
bool FxReadCustomizationXml(const QString& path, QDomDocument& document);
// The text FxWriteCustomizationXml writes for the document.
QByteArray FxCustomizationXmlText(const QDomDocument& document);
// Writes the document as UTF-8 with an indentation of 4, the attributes of each element in name
// order so that an unchanged model writes the same text every time. The text goes to a temporary
// file that replaces the file only when it was written completely. With makeFolders the missing
// folders of the path are made; otherwise a missing folder fails the write. On failure error (when
// given) says why. A file that already holds that text is not written again (its modification
// time stays); unchanged (when given) then says so. On success written (when given) is the text
// the file holds.
bool FxWriteCustomizationXml(const QDomDocument& document, const QString& path, bool makeFolders,
                             QString* error = nullptr, bool* unchanged = nullptr,
                             QByteArray* written = nullptr);
// True when the file is well-formed XML with exactly that many "group" elements: what a
// customization file just written must hold when it is read back.
bool FxHoldsCustomizationGroups(const QString& path, int groups);
// Shows a warning box titled and parented like the main window.
void FxShowCustomizationWarning(const QString& text);
// Says what the program did with the customization files on its own, which needs no answer: on
// the command line and on standard error, read also where nobody watches the window.
void FxShowCustomizationNotice(const QString& text);
