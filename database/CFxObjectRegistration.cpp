/*
 * Registers an object on construction and undoes that on destruction; a missing manager or failed
 * insertion leaves m_context null, and the destructor then does nothing.
 */
#include "CFxObjectRegistration.h"

#include "CFxObjectManager.h"

CFxObjectRegistration::CFxObjectRegistration(OdDbObject* object)
    : m_manager(CFxObjectManager::GetObjectManager()) {
    if (!m_manager)
        return;
    bool inserted = false;
    const OdDbObjectId id = object->objectId();
    m_context = m_manager->InsertObj(object, id, nullptr, &inserted);
    if (!m_context)
        return;
    m_object = object;
    m_id = id;
    // The registration was there before, so it must outlive this one.
    if (!inserted)
        m_removeAtEnd = false;
}

CFxObjectRegistration::~CFxObjectRegistration() {
    if (m_removeAtEnd && m_context) {
        OdUInt32 oldFlags = 0;
        m_manager->ResetObj(m_object.get(), m_id, -1, &oldFlags);
    }
}
