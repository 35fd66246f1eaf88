/*
 * Builds the run-time class object of documents, enters it in the class dictionary and takes it
 * out again.
 */
#include "CFxDocumentImplClass.h"

#include "OdRxDictionary.h"
#include "OdRxObjectImpl.h"

namespace {
const char* const kName = "CFxDocumentImpl";
} // namespace

CFxDocumentImplClass::CFxDocumentImplClass()
    : OdRxClass(OdString(kName), OdRxObject::desc(), nullptr, 29, 0, 0, OdString(kName), OdString("Moreth")) {
}

OdRxClass* CFxDocumentImplClass::Register() {
    OdRxDictionary* classes = odrxClassDictionary();
    if (classes->has(OdString(kName)))
        throw OdError(eExtendedError);
    OdSmartPtr<CFxDocumentImplClass> cls = OdRxObjectImpl<CFxDocumentImplClass>::createObject();
    classes->putAt(OdString(kName), cls.get());
    // The dictionary's own reference keeps the class alive once the local smart pointer is gone.
    return cls.get();
}

void CFxDocumentImplClass::Unregister(OdRxClass* cls) {
    deleteOdRxClass(cls);
}
