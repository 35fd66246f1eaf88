/*
 * Holds one shared set of factories, created on the first call and returned by later ones.
 */
#include "CFxDocumentPartFactories.h"

#include "CFxKVTDocumentLink.h"
#include "CFxDocumentFrame.h"
#include "CFxSelectionSet.h"
#include "CFxTracker.h"
#include "CFxUserIO.h"

CFxDocumentPartFactories& GetFxDocumentPartFactories() {
    static CFxDocumentPartFactories factories;
    return factories;
}
