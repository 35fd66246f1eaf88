// The system services' crash-recovery save.

#include "CFxCrashEnvironment.h"
#include "CFxCrashRecovery.h"
#include "CFxSystemServicesImpl.h"

void CFxSystemServicesImpl::CrashRecoverySave() {
    CFxCrashRecovery::Run(*CFxCrashEnvironment::Get());
}
