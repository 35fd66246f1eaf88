#pragma once
// The run-time class of documents: name and DXF name "CFxDocumentImpl", application "Moreth",
// class version 29, no proxy flags, parent OdRxObject. Documents are made by the document manager
// only, so the class makes no objects.

#include "OdRxClass.h"

class CFxDocumentImplClass : public OdRxClass {
public:
    CFxDocumentImplClass();

    // Makes the class and enters it in the class dictionary under its name; a class of that name
    // already there raises eExtendedError.
    static OdRxClass* Register();
    // Removes the class from the dictionary and frees it.
    static void Unregister(OdRxClass* cls);
};
