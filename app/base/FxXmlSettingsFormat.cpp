/*
 * Ties the XML reader and writer to QSettings as its two callbacks. The handle from registration
 * is kept in one global, so registration must run before XmlSettingsFormat is asked for it.
 */
#include "FxXmlSettingsFormat.h"

#include "CFxXmlSettingsReader.h"
#include "CFxXmlSettingsWriter.h"
#include "FxSettingsLiterals.h"

namespace {
QSettings::Format g_xmlFormat = QSettings::InvalidFormat;
}

QSettings::Format RegisterXmlSettingsFormat() {
    // InvalidFormat doubles as the mark for "not registered yet", so a failed registration is
    // tried again on the next call.
    if (g_xmlFormat == QSettings::InvalidFormat)
        g_xmlFormat = QSettings::registerFormat(kXmlSettingsFormatName, ReadXmlSettings, WriteXmlSettings,
                                                Qt::CaseInsensitive);
    return g_xmlFormat;
}

QSettings::Format XmlSettingsFormat() {
    return g_xmlFormat;
}

bool ReadXmlSettings(QIODevice& device, QSettings::SettingsMap& map) {
    CFxXmlSettingsReader reader;
    if (!reader.Read(device)) {
        qWarning("Settings file %s is not valid: %s",
                 qUtf8Printable(CFxXmlSettingsReader::DeviceName(device)),
                 qUtf8Printable(reader.ErrorString()));
        return false;
    }
    map = reader.TakeMap();
    return true;
}

bool WriteXmlSettings(QIODevice& device, const QSettings::SettingsMap& map) {
    CFxXmlSettingsWriter writer;
    // The map iterates in ascending key order, so keys that share a group prefix arrive one after
    // another.
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        writer.Add(it.key(), it.value());
    return writer.Write(device);
}
