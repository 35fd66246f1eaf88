/*
 * Stores what each call hands over, for the getters to return later. All four operations add their
 * name to one shared list before anything else, which keeps their order relative to each other.
 */
#include "CFxRecordingCrashManager.h"

#include <algorithm>

void CFxRecordingCrashManager::Install(const QString& programName, const QString& productVersion,
                                       FxCrashCallback callback, const QString& email, const QString& title,
                                       const QString& scriptUrl, const std::int32_t options[5],
                                       std::int32_t reserved, const QString& reservedText,
                                       const QString& messagesFolder, const QString& tempFolder) {
    m_calls << QStringLiteral("Install");
    m_installed = true;
    // Replaces the earlier installation whole; options stay zero when none are given.
    m_installation =
        Installation{programName, productVersion, email,        title,          scriptUrl, callback,
                     {},          reserved,       reservedText, messagesFolder, tempFolder};
    if (options)
        std::copy(options, options + 5, m_installation.options);
}

void CFxRecordingCrashManager::Shutdown() {
    m_calls << QStringLiteral("Shutdown");
    // The stored installation remains readable; only its callback no longer runs.
    m_installed = false;
}

void CFxRecordingCrashManager::AddAttachment(const QString& filePath, const QString& description) {
    m_calls << QStringLiteral("AddAttachment");
    m_attachments.push_back({filePath, description});
}

void CFxRecordingCrashManager::ReportNow(std::uint32_t exceptionCode, std::int32_t) {
    m_calls << QStringLiteral("ReportNow");
    m_reports.push_back(exceptionCode);
    // Without an installed callback no answer is added, so there can be fewer answers than
    // reports.
    if (m_installed && m_installation.callback)
        m_callbackResults.push_back(m_installation.callback(static_cast<std::int32_t>(exceptionCode)));
}
