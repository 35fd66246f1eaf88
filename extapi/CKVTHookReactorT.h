#pragma once
// An ordered list of hooks that extensions register: callbacks on an entity name, each with an
// optional application name. A hook with an application name is called only for entities that
// carry extended data of that application. Each hook remembers the extension that registered
// it, so that all of them go when that extension is unloaded.

#include "CFxAPI.h"
#include "CFxString.h"
#include "FxModuleCode.h"
#include "OdDbObject.h"
#include "OdError.h"

#include <algorithm>
#include <list>
#include <memory>
#include <vector>

template <class Callback> struct HOOKT {
    Callback callback = nullptr;
    CFxString application;
    FxCallbackOwner owner;

    bool operator==(const HOOKT& other) const {
        return callback == other.callback && application == other.application;
    }
};

template <class Callback> class CKVTHookReactorT {
public:
    static constexpr int kRtNorm = 5100;
    static constexpr int kRtNone = 5000;
    static constexpr int kRtError = -5001;

    virtual ~CKVTHookReactorT() = default;

    // Registers the callback last in the list: one without an application name replaces its
    // earlier registration. 5100.
    int AddHook(Callback callback, const char16_t* application) {
        RemoveUnnamedHook(callback);
        m_hooks.push_back(HOOKT<Callback>{callback, CFxString(application ? application : u""),
                                          FxCallbackOwner::Of(reinterpret_cast<const void*>(callback))});
        m_walk.reset();
        return kRtNorm;
    }

    // Removes every entry of the callback, whatever application it was added with, so that the
    // hook an extension added is gone whichever way it was added: 5100, or 5000 when there is none.
    int RemoveHook(Callback callback) {
        const size_t before = m_hooks.size();
        m_hooks.remove_if([callback](const HOOKT<Callback>& hook) { return hook.callback == callback; });
        m_walk.reset();
        return m_hooks.size() == before ? kRtNone : kRtNorm;
    }

    void ClearHooks() {
        m_hooks.clear();
        m_walk.reset();
    }
    // Removes every entry that belongs to the extension library (a loader handle), with or
    // without an application name.
    void RemoveHooksOf(void* module) {
        m_hooks.remove_if([module](const HOOKT<Callback>& hook) { return hook.owner.BelongsTo(module); });
        m_walk.reset();
    }
    bool HasHooks() const { return !m_hooks.empty(); }
    const std::list<HOOKT<Callback>>& GetHooks() const { return m_hooks; }

    // Calls every hook that applies with the entity's name, in list order: 5100 when each
    // accepted (5100), else -5001; a refusal does not stop the later hooks. -5001 for a null id.
    // A drawing-library error ends the walk with -5001; other exceptions pass on.
    int CallHooks(const OdDbObjectId& id) {
        if (id.isNull())
            return kRtError;
        int64_t entity[2] = {0, 0};
        CFxAPI::GetEntityName(id, entity);
        int result = kRtNorm;
        try {
            // The list as it was when the walk began: a hook may register or remove hooks while
            // the walk runs. The copy is made once per change of the list, not once per entity:
            // a selection asks the hooks about each of millions.
            const std::shared_ptr<const std::vector<HOOKT<Callback>>> hooks = Walk();
            for (const HOOKT<Callback>& hook : *hooks) {
                if (!hook.application.isEmpty() && !CarriesApplication(id, hook.application))
                    continue;
                if (!hook.callback)
                    return kRtError;
                const FxExtensionCallScope running(hook.owner.extension);
                if (hook.callback(entity) != kRtNorm)
                    result = kRtError;
            }
        } catch (const OdError&) {
            return kRtError;
        }
        return result;
    }

private:
    void RemoveUnnamedHook(Callback callback) {
        const HOOKT<Callback> wanted{callback, CFxString(), FxCallbackOwner{}};
        const auto found = std::find(m_hooks.begin(), m_hooks.end(), wanted);
        if (found != m_hooks.end())
            m_hooks.erase(found);
        m_walk.reset();
    }

    std::shared_ptr<const std::vector<HOOKT<Callback>>> Walk() {
        if (!m_walk)
            m_walk = std::make_shared<const std::vector<HOOKT<Callback>>>(m_hooks.begin(), m_hooks.end());
        return m_walk;
    }

    static bool CarriesApplication(const OdDbObjectId& id, const CFxString& application) {
        OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
        return !object.isNull() && !object->xData(application.toOdString()).isNull();
    }

    std::list<HOOKT<Callback>> m_hooks;
    std::shared_ptr<const std::vector<HOOKT<Callback>>> m_walk;
};
