#pragma once
// Objects a database owns in SDK-allocated memory: made with FxOdrxNew (the memory goes back
// when the constructor throws) and freed through FxOdrxPtr.

#include "OdAlloc.h"

#include <memory>
#include <new>
#include <utility>

struct FxOdrxDelete {
    template <class T> void operator()(T* object) const {
        if (!object)
            return;
        object->~T();
        odrxFree(object);
    }
};

template <class T> using FxOdrxPtr = std::unique_ptr<T, FxOdrxDelete>;

template <class T, class... Args> FxOdrxPtr<T> FxOdrxNew(Args&&... args) {
    void* memory = odrxAlloc(sizeof(T));
    if (!memory)
        throw std::bad_alloc();
    try {
        return FxOdrxPtr<T>(new (memory) T(std::forward<Args>(args)...));
    } catch (...) {
        odrxFree(memory);
        throw;
    }
}
