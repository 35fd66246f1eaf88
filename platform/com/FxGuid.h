// GUID text in registry form: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#pragma once

#include "FxComTypes.h"

#include <QString>

// Reads a GUID with or without braces; false for any other text.
bool FxGuidFromString(const QString& text, GUID& guid);
// The GUID in braces with upper-case hexadecimal digits.
QString FxGuidToString(const GUID& guid);
// A GUID from text known to be valid (tables); a zero GUID otherwise.
GUID FxGuid(const char* text);

// "{...}" text into a GUID; CO_E_CLASSSTRING for any other text.
HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid);
// Writes the GUID's text in braces with its terminator; returns the characters
// written (39), or 0 when `capacity` is too small.
int StringFromGUID2(const GUID& guid, LPOLESTR buffer, int capacity);
