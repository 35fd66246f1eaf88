#pragma once

#include <QSettings>

class QIODevice;

// The "xml" settings format, registered with the settings library.
//
// The document element "settings" holds nested "group" elements, one per key component
// that is not the last, and "setting" elements with the attributes "name", "type" (the
// variant type name) and "value" (its text). A list is a "setting" without "value" whose
// items are child settings named "list_element_0", "list_element_1" and so on; byte arrays
// are Base64; the file is UTF-8.

// Registers the format once per process (with case-insensitive keys) and returns its handle;
// later calls return the same handle.
QSettings::Format RegisterXmlSettingsFormat();
// The handle of the registered format; QSettings::InvalidFormat before registration.
QSettings::Format XmlSettingsFormat();

// Read callback: fills the map from the device. A device without a document element reads
// as empty; a malformed or oversized document gives false and leaves the map untouched.
bool ReadXmlSettings(QIODevice& device, QSettings::SettingsMap& map);
// Write callback: writes the whole map; false when the device or the stream fails.
bool WriteXmlSettings(QIODevice& device, const QSettings::SettingsMap& map);
