// The application-data progress dialog, when there is a widget application to show it in.
#pragma once

#include "CFxAppDataManager.h"

#include <QApplication>

// Null without a widget application (command-line tools, tests without one).
inline CFxAppDataManager* FxAppDataProgress() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) ? CFxAppDataManager::Instance()
                                                                     : nullptr;
}
