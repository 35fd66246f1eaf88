// The crash-report manager. When the process crashes or runs out of memory, the manager calls the
// program's callback to collect attachments and then builds a report for the user to send.
#pragma once

#include <QString>

#include <cstdint>

// Called before a report is built; takes one value it may ignore and answers 1.
typedef int (*FxCrashCallback)(std::int32_t);

class CFxCrashManager {
public:
    virtual ~CFxCrashManager() = default;

    // Arms crash reports. options is a block of five values; reserved and reservedText are 0 and
    // an empty text.
    virtual void Install(const QString& programName, const QString& productVersion, FxCrashCallback callback,
                         const QString& email, const QString& title, const QString& scriptUrl,
                         const std::int32_t options[5], std::int32_t reserved, const QString& reservedText,
                         const QString& messagesFolder, const QString& tempFolder) = 0;
    // Disarms crash reports (normal end of the program).
    virtual void Shutdown() = 0;
    // Adds a file to the report being built.
    virtual void AddAttachment(const QString& filePath, const QString& description) = 0;
    // Builds a report at once, for example when memory runs out.
    virtual void ReportNow(std::uint32_t exceptionCode, std::int32_t reserved) = 0;
};

// The manager of the process, or null when crash reports are not available. No manager is
// installed by default.
CFxCrashManager* GetCrashManager();
// Installs the manager that GetCrashManager answers (not owned); null removes it.
void SetCrashManager(CFxCrashManager* manager);
