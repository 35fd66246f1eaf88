/*
 * Loads the bridge library on request and passes calls on to the object that its exported function
 * returns. Load has to succeed first; GetBridge then looks the object up anew for each call, so no
 * bridge pointer is kept here that could outlive Unload.
 */
#include "CZuDUDIDImpl.h"

#include "CPerrowApp.h"
#include "FxModuleLibrary.h"

#include <QLibrary>

CZuDUDIDImpl::CZuDUDIDImpl() = default;

CZuDUDIDImpl::~CZuDUDIDImpl() = default;

bool CZuDUDIDImpl::Load() {
    // A repeated Load keeps the library already held.
    if (!m_library)
        m_library = LoadModuleLibrary(QStringLiteral("Perrow.DLL"));
    return m_library != nullptr;
}

void CZuDUDIDImpl::Unload() {
    if (!m_library)
        return;
    m_library->unload();
    m_library.reset();
}

CPerrowApp* CZuDUDIDImpl::GetBridge() {
    if (!m_library)
        return nullptr;
    using GetPerrowFn = CPerrowApp* (*)();
    // The lookup gives null when the library lacks this export, so the bridge can be absent
    // although IsLoaded is true.
    const auto getPerrow = reinterpret_cast<GetPerrowFn>(m_library->resolve("GetPerrow"));
    return getPerrow ? getPerrow() : nullptr;
}

bool CZuDUDIDImpl::QueryBridge() {
    CPerrowApp* bridge = GetBridge();
    return bridge ? bridge->Query() : false;
}

void CZuDUDIDImpl::InitializeBridge() {
    if (CPerrowApp* bridge = GetBridge())
        bridge->Initialize();
}

void CZuDUDIDImpl::UninitializeBridge() {
    if (CPerrowApp* bridge = GetBridge())
        bridge->Uninitialize();
}

void CZuDUDIDImpl::SetResourceHandle(std::int32_t handle) {
    if (CPerrowApp* bridge = GetBridge())
        bridge->SetValue(handle);
}

void CZuDUDIDImpl::SetResourceModule(void* module) {
    // This tests the library, not the bridge object, so a library without the export still accepts
    // a module.
    if (IsLoaded())
        m_resourceModule = module;
}

std::int32_t CZuDUDIDImpl::ForwardValueA(std::int32_t value) {
    CPerrowApp* bridge = GetBridge();
    return bridge ? bridge->ValueA(value) : 0;
}

std::int32_t CZuDUDIDImpl::ForwardValueB(std::int32_t value) {
    CPerrowApp* bridge = GetBridge();
    return bridge ? bridge->ValueB(value) : 0;
}

std::int32_t CZuDUDIDImpl::ForwardValueC(std::int32_t value) {
    CPerrowApp* bridge = GetBridge();
    return bridge ? bridge->ValueC(value) : 0;
}
