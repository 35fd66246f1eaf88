// Loader of the optional user-interface bridge library Perrow. Every forwarding
// operation does nothing (false or 0) while the bridge is absent.
#pragma once

#include <cstdint>
#include <memory>

class CPerrowApp;
class QLibrary;

class CZuDUDIDImpl {
public:
    CZuDUDIDImpl();
    // Does not free the library; `Unload` does.
    virtual ~CZuDUDIDImpl();

    virtual bool Load();
    virtual void Unload();
    virtual bool QueryBridge();
    virtual void InitializeBridge();
    virtual void UninitializeBridge();
    virtual void SetResourceHandle(std::int32_t handle);
    // Makes the module the bridge's current resource module while the bridge is loaded; does
    // nothing otherwise. Module handles are pointer-sized in this 64-bit build, wider than the
    // bridge's 32-bit value, so the bridge keeps the handle here.
    virtual void SetResourceModule(void* module);
    void* GetResourceModule() const { return m_resourceModule; }
    virtual std::int32_t ForwardValueA(std::int32_t value);
    virtual std::int32_t ForwardValueB(std::int32_t value);
    virtual std::int32_t ForwardValueC(std::int32_t value);
    virtual CPerrowApp* GetBridge();

    bool IsLoaded() const { return m_library != nullptr; }

private:
    // Destroying the QLibrary object leaves the library mapped.
    std::unique_ptr<QLibrary> m_library;
    void* m_resourceModule = nullptr;
};
