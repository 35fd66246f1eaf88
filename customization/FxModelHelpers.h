// Small helpers that the customization items share: the UI manager that makes and deletes them,
// the use count of a definition, and the lookups the file readers make.
#pragma once

#include "CFxString.h"

class CFxUI;
class CFxUIGroup;
class CFxUIItemDefinition;
class CFxUIMenuItem;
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
