// Fuzz target for the "xml" settings reader. Any input must be read or refused without a
// crash, alike by the fast scanner and by the full XML reader, and whatever is read must write
// out as a document that reads back and writes out to the same text again. (The keys themselves may change
// once: a file can hold a list and item keys that disagree, which writing settles.)
#include "CFxXmlSettingsReader.h"
#include "FxXmlSettingsFormat.h"

#include <QBuffer>
#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

namespace {
void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

QByteArray Write(const QSettings::SettingsMap& map) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!WriteXmlSettings(buffer, map))
        std::abort();
    return buffer.data();
}

bool Read(const QByteArray& text, QSettings::SettingsMap& map) {
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    return ReadXmlSettings(buffer, map);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler(Quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), int(size));
    QSettings::SettingsMap map;
    const bool read = Read(input, map);
    CFxXmlSettingsReader::SetFastPath(false);
    QSettings::SettingsMap full;
    const bool readFully = Read(input, full);
    CFxXmlSettingsReader::SetFastPath(true);
    // Compared by their written form: values of types without a comparison never compare equal.
    if (read != readFully || (read && Write(map) != Write(full)))
        std::abort();
    if (!read)
        return 0;
    const QByteArray written = Write(map);
    QSettings::SettingsMap again;
    if (!Read(written, again) || Write(again) != written)
        std::abort();
    return 0;
}
