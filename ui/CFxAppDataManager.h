// The small frameless window that shows the progress of an update of the per-user application
// data at start-up, and keeps the start-up splash screen repainted meanwhile. One per process.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QSplashScreen;

class CFxAppDataManager : public QDialog {
    Q_OBJECT
public:
    static CFxAppDataManager* Instance();
    ~CFxAppDataManager() override;

    // The splash screen of start-up, not owned; null when none is shown.
    void SetSplashScreen(QSplashScreen* splash);
    // On only when an update of the application data is about to run.
    void SetProgressEnabled(bool enabled);
    void RepaintSplash();
    // The number of steps of the update; values below 1 count as 1.
    void SetStepCount(int count);
    // Shows the window; nothing while not enabled.
    void Start();
    // Advances the progress by one step; nothing while not enabled or before Start.
    void Step();
    // Closes the window, repaints and forgets the splash screen, and switches progress off.
    void Finish();

    bool IsProgressEnabled() const { return m_enabled; }
    QProgressBar* GetProgressBar() const { return m_progressBar; }
    QLabel* GetLabel() const { return m_label; }

private:
    CFxAppDataManager();

    QProgressBar* m_progressBar = nullptr;
    QLabel* m_label = nullptr;
    QSplashScreen* m_splash = nullptr;
    int m_stepCount = 1;
    int m_currentStep = 1;
    bool m_enabled = false;
};
