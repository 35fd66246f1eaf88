// Checks the graphics driver against a list of drivers known to misbehave, and writes a file with
// the OpenGL information of the machine for crash reports. No driver is listed on this platform.
#pragma once

#include <QString>

class CFxDriverBlacklist {
public:
    bool IsDriverBlackListed() const { return false; }
    // The name and version of the listed driver; empty when none is listed.
    QString GetBlackListedDriverInfo() const { return QString(); }
    bool IsBackBufferProblem() const { return false; }
    bool IsIntelProblem() const { return false; }

    // Gathers the OpenGL information; asynchronous asks for it to be gathered in the background.
    // The information is gathered at once on this platform.
    void WriteGLInfoFile(bool asynchronous);
    // Waits up to timeoutMs for the information to be ready; force ends the wait at once with
    // whatever is there. True when the information is ready.
    static bool WaitForGLInfoFileReady(int timeoutMs, bool force);
    // Forgets the gathered information (tests).
    static void ResetGLInfo();
};
