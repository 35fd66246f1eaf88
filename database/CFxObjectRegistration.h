// One operation's registration of an object with the kernel's object manager, so that the
// operation can read and fill the object's extents record. An object the registration itself
// added, and for which nothing was stored, is removed again when the registration ends, however
// the operation ends.
#pragma once

#include "OdDbObject.h"

class CFxObjectCtx;
class CFxObjectManager;

class CFxObjectRegistration {
public:
    explicit CFxObjectRegistration(OdDbObject* object);
    ~CFxObjectRegistration();
    CFxObjectRegistration(const CFxObjectRegistration&) = delete;
    CFxObjectRegistration& operator=(const CFxObjectRegistration&) = delete;

    // The object's context; null without an object manager.
    CFxObjectCtx* context() const { return m_context; }
    // Something was stored: the object stays registered so that it is found next time.
    void keep() { m_removeAtEnd = false; }

private:
    CFxObjectManager* m_manager;
    OdDbObjectPtr m_object;
    OdDbObjectId m_id;
    CFxObjectCtx* m_context = nullptr;
    bool m_removeAtEnd = true;
};
