#pragma once

#include "FxStartupGlobals.h"

#include <QLatin1String>

// Names of the "xml" settings format beyond the shared start-up globals: the format's own
// name, the document element and the name prefix of list items.
constexpr QLatin1String kXmlSettingsFormatName("xml");
constexpr QLatin1String kXmlSettingsElement("settings");
constexpr QLatin1String kXmlListElementPrefix("list_element_");

// The shared names as Latin-1 strings for the Qt string and XML APIs.
constexpr QLatin1String kXmlName(kXmlNameAttribute);
constexpr QLatin1String kXmlType(kXmlTypeAttribute);
constexpr QLatin1String kXmlValue(kXmlValueAttribute);
constexpr QLatin1String kXmlGroup(kXmlGroupElement);
constexpr QLatin1String kXmlSetting(kXmlSettingElement);
constexpr QLatin1String kKeySeparator(kSettingsKeySeparator);
