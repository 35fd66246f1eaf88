// Small helpers that the customization items share: the UI manager that makes and deletes them,
// the use count of a definition, and the lookups the file readers make.
#pragma once

#include "CFxString.h"

class CFxUI;
class CFxUIGroup;
class CFxUIItemDefinition;
class CFxUIMenuItem;
class QDomDocument;
class QDomElement;
class QString;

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

// The first element of that tag name anywhere below element, in document order; null when none.
QDomElement FxFirstBelow(const QDomElement& element, const char* tag);
// The first direct child element of that tag name; null when none.
QDomElement FxFirstChild(const QDomElement& element, const char* tag);
// True when the attribute is there and reads "true" in any letter case.
bool FxIsTrueAttribute(const QDomElement& element, const char* name);

// Reads a customization file into the document (namespaces on). A file that cannot be opened, is
// far too large or is not well-formed XML is reported in the "Xml error" message box, titled and
// parented like the main window, and gives false.
bool FxReadCustomizationXml(const QString& path, QDomDocument& document);
// Writes the document as UTF-8 with an indentation of 4, the attributes of each element in name
// order so that an unchanged model writes the same text every time. The text goes to a temporary
// file that replaces the file only when it was written completely. With makeFolders the missing
// folders of the path are made; otherwise a missing folder fails the write.
bool FxWriteCustomizationXml(const QDomDocument& document, const QString& path, bool makeFolders);
