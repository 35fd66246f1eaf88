#include "CDaVIRIKernelImpl.h"

void CDaVIRIKernelImpl::AttachLispEngine(CFxAPI* api) {
    m_api = api;
    ++m_attachCount;
}

void CDaVIRIKernelImpl::StopEngine() {
    m_api = nullptr;
}
