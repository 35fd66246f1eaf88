#include "CFxAPIImpl.h"
#include "FxMouseHook.h"

#include "OdAlloc.h"
#include "kvt_resbufW.h"

#include <cstring>
#include <new>

namespace {

kvt_resbufW* NewItem(int type) {
    void* block = odrxAlloc(sizeof(kvt_resbufW));
    if (!block)
        return nullptr;
    std::memset(block, 0, sizeof(kvt_resbufW));
    auto* item = static_cast<kvt_resbufW*>(block);
    item->restype = static_cast<short>(type);
    return item;
}

bool IsStringType(int type) {
    return type == 5005 || type == 5023;
}

// Reads the value of one pair into the item; false for a type whose value cannot be told.
bool ReadValue(kvt_resbufW& item, int type, va_list& args) {
    switch (type) {
    case 5001:
    case 5004:
        item.value.real = va_arg(args, double);
        return true;
    case 5003:
        item.value.shortValue = static_cast<short>(va_arg(args, int));
        return true;
    case 5010:
        item.value.longValue = va_arg(args, int);
        return true;
    case 5005: {
        const char16_t* text = va_arg(args, const char16_t*);
        item.value.string = CFxAPIImpl::StrDupW(text ? text : u"");
        return item.value.string != nullptr;
    }
    case 5002:
    case 5009: {
        const double* point = va_arg(args, const double*);
        if (!point)
            return false;
        item.value.point[0] = point[0];
        item.value.point[1] = point[1];
        item.value.point[2] = type == 5009 ? point[2] : 0.0;
        return true;
    }
    case 5016:
    case 5017:
        return true;
    default:
        return false;
    }
}

} // namespace

kvt_resbufW* CFxAPIImpl::BuildListW(int type, ...) {
    va_list args;
    va_start(args, type);
    kvt_resbufW* chain = BuildListV(type, args);
    va_end(args);
    return chain;
}

kvt_resbufW* CFxAPIImpl::BuildListV(int type, va_list args) {
    va_list pairs;
    va_copy(pairs, args);
    kvt_resbufW* head = nullptr;
    kvt_resbufW** tail = &head;
    int count = 0;
    bool failed = false;
    for (; type != 0; type = va_arg(pairs, int)) {
        kvt_resbufW* item = ++count > kMaxItems ? nullptr : NewItem(type);
        if (!item || !ReadValue(*item, type, pairs)) {
            if (item)
                odrxFree(item);
            failed = true;
            break;
        }
        *tail = item;
        tail = &item->next;
    }
    va_end(pairs);
    if (failed) {
        FreeListW(head);
        return nullptr;
    }
    return head;
}

char16_t* CFxAPIImpl::StrDupW(const char16_t* text) {
    if (!text)
        return nullptr;
    std::size_t length = 0;
    while (text[length])
        ++length;
    auto* copy = static_cast<char16_t*>(odrxAlloc((length + 1) * sizeof(char16_t)));
    if (copy)
        std::memcpy(copy, text, (length + 1) * sizeof(char16_t));
    return copy;
}

void CFxAPIImpl::FreeListW(kvt_resbufW* chain) {
    while (chain) {
        kvt_resbufW* next = chain->next;
        if (IsStringType(chain->restype) && chain->value.string)
            odrxFree(chain->value.string);
        odrxFree(chain);
        chain = next;
    }
}

namespace {
// The idle-state tracker asks the kernel whether a mouse hook is installed; the answer is ours.
const bool kMouseHookQueryRegistered =
    (FxSetMouseHookQuery([] {
         return FxMouseHookState{GetMouseHookCallback() != nullptr, GetMouseHookFlags()};
     }),
     true);
} // namespace

FxMouseHookCallback GetMouseHookCallback() {
    return nullptr;
}

int GetMouseHookFlags() {
    return 0;
}
