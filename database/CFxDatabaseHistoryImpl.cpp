/*
 * Maps names to history stacks for one database. The constructor stores one factory result per
 * name, lookups return the stored pointer, and the destructor deletes what the map holds by then.
 */
#include "CFxDatabaseHistoryImpl.h"

#include "CFxDimensionHistory.h"
#include "CFxFindFileDatabaseCache.h"
#include "CFxRefEditHistory.h"
#include "CFxUCSHistory.h"

#include <new>

CFxDatabaseHistoryImpl::CFxDatabaseHistoryImpl(OdDbDatabase* database) : m_database(database) {
    Register(u"CCS", [this] { return new CFxUCSHistory(m_database); });
    Register(u"REFEDIT", [this] { return new CFxRefEditHistory(m_database); });
    Register(u"REFEDITUNDO", [] { return new CFxRefEditHistoryForUndo(); });
    Register(u"FINDFILEDATA", [] { return new CFxFindFileDatabaseCache(); });
    Register(u"LASTDIM", [this] { return new CFxDimensionHistory(m_database); });
}

CFxDatabaseHistoryImpl::~CFxDatabaseHistoryImpl() {
    for (auto& entry : m_stacks)
        delete entry.second;
}

template <class Make> void CFxDatabaseHistoryImpl::Register(const char16_t* name, Make make) {
    CFxHistoryStack* stack = nullptr;
    // When memory runs out the name still gets an entry, holding null, which the destructor can
    // delete harmlessly. Other exceptions leave the constructor.
    try {
        stack = make();
    } catch (const std::bad_alloc&) {
    }
    m_stacks[CFxString(name)] = stack;
}

CFxHistoryStack* CFxDatabaseHistoryImpl::GetHistory(const CFxString& name) {
    const auto found = m_stacks.find(name);
    // Null stands both for an unknown name and for a stack that could not be made, so callers must
    // test the result.
    return found == m_stacks.end() ? nullptr : found->second;
}

void CFxDatabaseHistoryImpl::SetHistory(const CFxString& name, CFxHistoryStack* stack) {
    m_stacks[name] = stack;
}
