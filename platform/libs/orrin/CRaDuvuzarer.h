// Product texts and flags of this program. Callers make one on the stack and query it; every
// value is fixed, except the flags, which tests may override.
#pragma once

#include <QString>

class CRaDuvuzarer {
public:
    // Flag bits of getFlags.
    enum Flags {
        // Take "Yes" for the question about copying the application data, without asking.
        kSkipAppDataQuestion = 2
    };

    QString getManufacturer() const;
    // The product web host, a host name without a scheme.
    QString getUrl() const;
    QString getProgramName() const;
    QString getProgramNamePretty() const;
    // Where users find help with graphics-driver problems; empty when there is no such page.
    QString getDriverProblemsSupportUrl() const;
    QString getCrashReportEmail() const;
    QString getCrashReportTitle() const;
    QString getCrashScriptUrl() const;
    // The extension of the legacy drawing format, with its dot, and whether it is offered.
    QString getLegacyFormatExtension() const;
    bool displayLegacyFormat() const;
    // The default main customization file name.
    QString getMainUIFileName() const;
    // The default macro host id.
    QString getVSTAHostId() const;
    int getFlags() const;

    // Replaces the flags that every object answers until cleared (tests).
    static void overrideFlags(int flags);
    static void clearFlagsOverride();
};
