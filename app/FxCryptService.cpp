/*
 * Enters a run-time class in the SDK's service dictionary and takes it out again. The two calls
 * must alternate, beginning with registration, since each throws when the class is not in the
 * state it expects.
 */
#include "FxCryptService.h"

#include "OdError.h"
#include "OdRxClass.h"
#include "OdRxDictionary.h"
#include "OdRxInit.h"

namespace {

const OdString kClassName("OdWinNTCrypt");
const OdString kServiceName("OdCrypt");

} // namespace

void RegisterCryptService() {
    if (odrxFindClass(kClassName))
        throw OdError(eExtendedError);
    OdRxClass* cls = newOdRxClass(kClassName, OdRxObject::desc());
    // Without a service dictionary the class still exists, but is not entered.
    if (OdRxDictionary* services = odrxServiceDictionary())
        services->putAt(kServiceName, cls);
}

void UnregisterCryptService() {
    // The entry goes before the class is deleted, so the dictionary never refers to a deleted
    // class.
    if (OdRxDictionary* services = odrxServiceDictionary())
        services->remove(kServiceName);
    OdRxClass* cls = odrxFindClass(kClassName);
    if (!cls)
        throw OdError(eNotInitializedYet);
    deleteOdRxClass(cls);
}
