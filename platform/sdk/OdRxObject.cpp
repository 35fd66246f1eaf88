/*
 * Supplies the default behaviour SDK objects inherit: class tests, lookup of protocol extensions,
 * cloning and allocation. isKindOf, queryX and clone all start from isA, so a class that overrides
 * isA changes them together.
 */
#include "OdRxObject.h"

#include "OdRxClass.h"

#include <new>

OdRxClass* OdRxObject::desc() {
    static OdRxClass* c = odrxBuiltInClass(OdString("OdRxObject"), nullptr, nullptr);
    return c;
}

OdRxObjectPtr OdRxObject::cast(const OdRxObject* obj) {
    return OdRxObjectPtr(obj);
}

OdRxClass* OdRxObject::isA() const {
    return OdRxObject::desc();
}

bool OdRxObject::isKindOf(const OdRxClass* cls) const {
    OdRxClass* c = isA();
    return c && c->isDerivedFrom(cls);
}

OdRxObject* OdRxObject::queryX(const OdRxClass* protocolClass) const {
    if (!protocolClass)
        return nullptr;
    OdRxObject* self = const_cast<OdRxObject*>(this);
    if (isKindOf(protocolClass)) {
        self->addRef();
        return self;
    }
    // detach hands over the smart pointer's reference, matching the addRef above, so either path
    // leaves the caller one reference to release.
    OdRxClass* c = isA();
    return c ? c->getX(protocolClass).detach() : nullptr;
}

OdRxObject* OdRxObject::x(const OdRxClass* protocolClass) const {
    OdRxObject* r = queryX(protocolClass);
    if (!r)
        throw OdError_NotThatKindOfClass(isA(), protocolClass);
    return r;
}

OdRxObjectPtr OdRxObject::clone() const {
    // Cloning needs both a class that can create an instance and an override of copyFrom; without
    // either one it ends in eNotApplicable.
    OdRxClass* c = isA();
    OdRxObjectPtr copy = c ? c->create() : OdRxObjectPtr();
    if (copy.isNull())
        throw OdError(eNotApplicable);
    copy->copyFrom(this);
    return copy;
}

void OdRxObject::copyFrom(const OdRxObject*) {
    throw OdError(eNotApplicable);
}

OdRx::Ordering OdRxObject::comparedTo(const OdRxObject*) const {
    throw OdError(eNotImplemented);
}

bool OdRxObject::isEqualTo(const OdRxObject*) const {
    throw OdError(eNotImplemented);
}

// Paired with operator delete, which returns the block through odrxFree; the two must stay on the
// same allocator.
void* OdRxObject::operator new(std::size_t size) {
    void* p = odrxAlloc(size);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void OdRxObject::operator delete(void* p) {
    odrxFree(p);
}
