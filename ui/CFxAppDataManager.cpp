/*
 * Drives a single process-wide progress dialog from 0 to 100 percent. The expected order is to
 * enable it and set the step count, then call Start, Step for each unit of work, and Finish.
 * Finish returns the counters, the flag and the splash pointer to their initial values, so the
 * next update must set them again; the widgets remain until another Start or destruction.
 */
#include "CFxAppDataManager.h"

#include <QApplication>
#include <QScreen>
#include <QLabel>
#include <QProgressBar>
#include <QSplashScreen>
#include <QVBoxLayout>

#include <algorithm>

CFxAppDataManager* CFxAppDataManager::Instance() {
    static CFxAppDataManager instance;
    return &instance;
}

CFxAppDataManager::CFxAppDataManager() : QDialog(nullptr, Qt::WindowFlags()) {
    // Closing the progress window must never end the application.
    setAttribute(Qt::WA_QuitOnClose, false);
}

CFxAppDataManager::~CFxAppDataManager() {
    // Qt deletes the children.
    m_progressBar = nullptr;
    m_label = nullptr;
}

void CFxAppDataManager::SetSplashScreen(QSplashScreen* splash) {
    m_splash = splash;
}

void CFxAppDataManager::SetProgressEnabled(bool enabled) {
    m_enabled = enabled;
}

void CFxAppDataManager::RepaintSplash() {
    if (m_splash)
        m_splash->repaint();
}

void CFxAppDataManager::SetStepCount(int count) {
    // Step divides by this value, so it must not be zero.
    m_stepCount = std::max(count, 1);
}

void CFxAppDataManager::Start() {
    if (!m_enabled)
        return;
    // A second start replaces the widgets of the first.
    delete layout();
    // Deleting a layout leaves its widgets alive, so they go separately; on a first start both
    // pointers are null.
    delete m_progressBar;
    delete m_label;
    m_progressBar = new QProgressBar(this);
    m_label = new QLabel(this);
    m_label->setText(tr("Application data is being updated. This can take some time."));
    m_progressBar->setValue(0);
    m_progressBar->setMaximum(100);
    m_progressBar->setMinimumWidth(400);
    auto* box = new QVBoxLayout;
    box->addWidget(m_label);
    box->addWidget(m_progressBar);
    setLayout(box);
    setWindowFlags(Qt::SplashScreen);
    const QSize hint = sizeHint();
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    setGeometry((available.width() - hint.width()) / 2, (available.height() - hint.height()) / 2,
                hint.width(), hint.height());
    show();
}

void CFxAppDataManager::Step() {
    if (!m_enabled || !m_progressBar)
        return;
    // The product first, so that the last step reaches 100 whatever the count.
    const long long percent = 100LL * m_currentStep / m_stepCount;
    // The count starts at 1: with four steps the calls show 25, 50, 75 and 100, and a fifth,
    // giving 125, is capped at 100.
    m_progressBar->setValue(static_cast<int>(std::min<long long>(percent, 100)));
    ++m_currentStep;
}

void CFxAppDataManager::Finish() {
    close();
    RepaintSplash();
    m_splash = nullptr;
    m_currentStep = 1;
    m_stepCount = 1;
    m_enabled = false;
}
