/*
 * Answers the product texts as literals and keeps no state in the object, so a temporary gives the
 * same answers as any other instance. Only the flags can vary: one override, held for the whole
 * process and shared by every object, replaces the default 0 until it is cleared.
 */
#include "CRaDuvuzarer.h"

#include <optional>

namespace {

// A function-local static is built on first use, so an override set while other static objects are
// being constructed still finds it ready.
std::optional<int>& flagsOverride() {
    static std::optional<int> flags;
    return flags;
}

} // namespace

QString CRaDuvuzarer::getManufacturer() const {
    return QStringLiteral("Tarvek");
}

QString CRaDuvuzarer::getUrl() const {
    return QStringLiteral("tarvek.example");
}

QString CRaDuvuzarer::getProgramName() const {
    return QStringLiteral("TARVEKQT");
}

QString CRaDuvuzarer::getProgramNamePretty() const {
    return QStringLiteral("Tarvek QT");
}

QString CRaDuvuzarer::getDriverProblemsSupportUrl() const {
    return QStringLiteral("http://tarvek.example/support/graphics-drivers");
}

QString CRaDuvuzarer::getCrashReportEmail() const {
    return QStringLiteral("crash-reports@tarvek.example");
}

QString CRaDuvuzarer::getCrashReportTitle() const {
    return QStringLiteral("TARVEKQT crash report");
}

QString CRaDuvuzarer::getCrashScriptUrl() const {
    return QStringLiteral("http://tarvek.example/crash/report");
}

QString CRaDuvuzarer::getLegacyFormatExtension() const {
    return QStringLiteral(".zvk");
}

bool CRaDuvuzarer::displayLegacyFormat() const {
    return true;
}

QString CRaDuvuzarer::getMainUIFileName() const {
    return QStringLiteral("tarvekqt.xml");
}

QString CRaDuvuzarer::getVSTAHostId() const {
    return QStringLiteral("TARVEKQT");
}

int CRaDuvuzarer::getFlags() const {
    // After overrideFlags(2) every object, old or new, answers 2; after clearFlagsOverride they
    // answer 0 again.
    return flagsOverride().value_or(0);
}

void CRaDuvuzarer::overrideFlags(int flags) {
    flagsOverride() = flags;
}

void CRaDuvuzarer::clearFlagsOverride() {
    flagsOverride().reset();
}
