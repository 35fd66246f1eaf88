/*
 * Forwards argc by reference; argc and argv must outlive the application object, as QApplication
 * requires.
 */
#include "CFxMFCApplication.h"

CFxMFCApplication::CFxMFCApplication(int& argc, char** argv) : QApplication(argc, argv) {}
