/*
 * Supplies the factory that creates a document window for a given document.
 */
#include "FxUIParts.h"

#include "CFxDocumentPartFactories.h"
#include "CFxDocumentWindow.h"

void FxRegisterUIParts() {
    GetFxDocumentPartFactories().window = [](CFxDocument* d) {
        return std::make_unique<CFxDocumentWindow>(d);
    };
}
