// The update check. There is no update feed for this program, so starting the check does nothing
// beyond counting the requests.
#pragma once

class CFxAutoUpdateManager {
public:
    // Starts looking for a newer version; interval -1 asks for one check now.
    void StartAppCast(int interval);
    int GetStartCount() const { return m_starts; }

private:
    int m_starts = 0;
};

// The manager of the process.
CFxAutoUpdateManager* GetFxAutoUpdateManager();
