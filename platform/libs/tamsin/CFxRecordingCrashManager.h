// A crash manager that records what the program hands it. A report runs the installed callback,
// as a real report would before it is built, and records the callback's answer.
#pragma once

#include "CFxCrashManager.h"

#include <QStringList>
#include <vector>

class CFxRecordingCrashManager : public CFxCrashManager {
public:
    struct Attachment {
        QString filePath;
        QString description;
    };
    struct Installation {
        QString programName, productVersion, email, title, scriptUrl;
        FxCrashCallback callback = nullptr;
        std::int32_t options[5] = {};
        std::int32_t reserved = 0;
        QString reservedText, messagesFolder, tempFolder;
    };

    void Install(const QString& programName, const QString& productVersion, FxCrashCallback callback,
                 const QString& email, const QString& title, const QString& scriptUrl,
                 const std::int32_t options[5], std::int32_t reserved, const QString& reservedText,
                 const QString& messagesFolder, const QString& tempFolder) override;
    void Shutdown() override;
    void AddAttachment(const QString& filePath, const QString& description) override;
    void ReportNow(std::uint32_t exceptionCode, std::int32_t reserved) override;

    bool IsInstalled() const { return m_installed; }
    const Installation& GetInstallation() const { return m_installation; }
    const std::vector<Attachment>& GetAttachments() const { return m_attachments; }
    // Exception codes of the reports, in order, and the callback's answer to each.
    const std::vector<std::uint32_t>& GetReports() const { return m_reports; }
    const std::vector<int>& GetCallbackResults() const { return m_callbackResults; }
    // Operation names in call order: "Install", "Shutdown", "AddAttachment", "ReportNow".
    const QStringList& GetCalls() const { return m_calls; }

private:
    bool m_installed = false;
    Installation m_installation;
    std::vector<Attachment> m_attachments;
    std::vector<std::uint32_t> m_reports;
    std::vector<int> m_callbackResults;
    QStringList m_calls;
};
