#include "CFxUIContextImpl.h"

#include "CFxSystemServices.h"

void CFxUIContextImpl::Execute() {
    CFxSystemServices* services = GetFxSystemServices();
    if (services && m_definition)
        services->RunMacro(m_definition->GetCommand(), nullptr);
}
