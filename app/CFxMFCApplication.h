// The Qt application layer under the single-instance layer: a QApplication with
// the GUI enabled and no behaviour of its own.
#pragma once

#include <QApplication>

class CFxMFCApplication : public QApplication {
    Q_OBJECT
public:
    CFxMFCApplication(int& argc, char** argv);
};
