// Automation objects that are also reactors of the drawing SDK are made the way automation objects
// are (a non-throwing new), in the SDK's memory as every reactor is. A class derives from this
// and names both operators with using-declarations, which hide those of its SDK bases.
#pragma once

#include "OdRxObject.h"

#include <new>

class FxAcadSdkMemory {
public:
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
        try {
            return OdRxObject::operator new(size);
        } catch (...) {
            return nullptr;
        }
    }
    static void operator delete(void* p) { OdRxObject::operator delete(p); }
};
