#include "CFxDocumentPartFactories.h"

#include "CFxAPI.h"
#include "CFxDocumentFrame.h"
#include "CFxSelectionSet.h"
#include "CFxTracker.h"
#include "CFxUserIO.h"

CFxDocumentPartFactories& GetFxDocumentPartFactories() {
    static CFxDocumentPartFactories factories;
    return factories;
}
