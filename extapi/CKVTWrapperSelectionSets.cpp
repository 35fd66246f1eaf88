// The selection-set operations of the extension-API object: they work on the document's registry.

#include "CKVTWrapper.h"

int CKVTWrapper::SsFree(const int64_t* name) {
    ClearError();
    return GetDatabaseIfAny() ? m_selectionSets.FreeByName(name) : kRtError;
}

int CKVTWrapper::SsDelFromAll(const int64_t* entityName) {
    ClearError();
    return GetDatabaseIfAny() ? m_selectionSets.RemoveEntityFromAll(entityName) : kRtError;
}

int CKVTWrapper::SsAddRef(const int64_t* name) {
    ClearError();
    if (!GetDatabaseIfAny())
        return kRtError;
    m_selectionSets.AddRefByName(name);
    return kRtNorm;
}
