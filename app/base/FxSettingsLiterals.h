#pragma once

#include "FxStartupGlobals.h"

#include <QLatin1String>

#include <cstddef>

// A Latin-1 view of a string literal or constant character array, usable in constant
// expressions.
template <std::size_t N> constexpr QLatin1String Latin1View(const char (&text)[N]) {
    return QLatin1String(text, int(N - 1));
}

// Names of the "xml" settings format beyond the shared start-up globals: the format's own
// name, the document element and the name prefix of list items.
constexpr QLatin1String kXmlSettingsFormatName = Latin1View("xml");
constexpr QLatin1String kXmlSettingsElement = Latin1View("settings");
constexpr QLatin1String kXmlListElementPrefix = Latin1View("list_element_");

// The shared names as Latin-1 strings for the Qt string and XML APIs.
constexpr QLatin1String kXmlName = Latin1View(kXmlNameAttribute);
constexpr QLatin1String kXmlType = Latin1View(kXmlTypeAttribute);
constexpr QLatin1String kXmlValue = Latin1View(kXmlValueAttribute);
constexpr QLatin1String kXmlGroup = Latin1View(kXmlGroupElement);
constexpr QLatin1String kXmlSetting = Latin1View(kXmlSettingElement);
constexpr QLatin1String kKeySeparator = Latin1View(kSettingsKeySeparator);
