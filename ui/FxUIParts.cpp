#include "FxUIParts.h"

#include "CFxDocumentPartFactories.h"
#include "CFxDocumentWindow.h"
#include "CFxStatusBarImpl.h"

#include <QMainWindow>

void FxRegisterUIParts() {
    GetFxDocumentPartFactories().window = [](CFxDocument* d) {
        return std::make_unique<CFxDocumentWindow>(d);
    };
}

CFxStatusBar* FxCreateStatusBar(QMainWindow* window) {
    auto* bar = new CFxStatusBarImpl(window);
    window->setStatusBar(bar);
    return bar;
}
