/*
 * Nothing is built at registration: each lambda makes its part only when called with a document,
 * and hands over ownership through the returned unique_ptr.
 */
#include "FxInputParts.h"

#include "CFxDocumentPartFactories.h"
#include "CFxMainSelectionSet.h"
#include "CFxMainTracker.h"
#include "CFxUserIOImpl.h"

void FxRegisterInputParts() {
    CFxDocumentPartFactories& factories = GetFxDocumentPartFactories();
    factories.userIO = [](CFxDocument* d) { return std::make_unique<CFxUserIOImpl>(d); };
    factories.mainTracker = [](CFxDocument* d) { return std::make_unique<CFxMainTracker>(d); };
    factories.mainSelectionSet = [](CFxDocument* d) { return std::make_unique<CFxMainSelectionSet>(d); };
}
