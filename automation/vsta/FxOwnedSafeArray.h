// An array owned for the span of one operation: unlocked when locked and destroyed when the
// scope ends, also when an exception leaves it, unless Destroy has already run.
#pragma once

#include "FxAtlBase.h"
#include "FxSafeArray.h"

#include <utility>

class FxOwnedSafeArray {
public:
    explicit FxOwnedSafeArray(SAFEARRAY* array) : m_array(array) {}
    ~FxOwnedSafeArray() {
        if (m_array)
            Destroy();
    }
    FxOwnedSafeArray(const FxOwnedSafeArray&) = delete;
    FxOwnedSafeArray& operator=(const FxOwnedSafeArray&) = delete;

    SAFEARRAY* get() const { return m_array; }
    // Raises CAtlException when the array cannot be locked.
    void Lock() {
        Check(SafeArrayLock(m_array));
        m_locked = true;
    }
    // Unlocks and destroys the array; the result of the destruction.
    HRESULT Destroy() {
        if (m_locked)
            SafeArrayUnlock(m_array);
        m_locked = false;
        return SafeArrayDestroy(std::exchange(m_array, nullptr));
    }
    // Raises CAtlException with a failing result.
    static void Check(HRESULT hr) {
        if (FAILED(hr))
            AtlThrow(hr);
    }

private:
    SAFEARRAY* m_array;
    bool m_locked = false;
};
