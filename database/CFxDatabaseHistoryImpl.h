#pragma once
// The history registry of one drawing: named stacks, made with the database and deleted with it.
// A fresh registry holds "CCS", "REFEDIT", "REFEDITUNDO", "FINDFILEDATA" and "LASTDIM".

#include "CFxDatabaseHistory.h"
#include "CFxString.h"

#include <map>

class OdDbDatabase;

class CFxDatabaseHistoryImpl : public CFxDatabaseHistory {
public:
    explicit CFxDatabaseHistoryImpl(OdDbDatabase* database);
    // Deletes every registered stack, those registered through SetHistory included.
    ~CFxDatabaseHistoryImpl();
    CFxDatabaseHistoryImpl(const CFxDatabaseHistoryImpl&) = delete;
    CFxDatabaseHistoryImpl& operator=(const CFxDatabaseHistoryImpl&) = delete;

    CFxHistoryStack* GetHistory(const CFxString& name) override;
    void SetHistory(const CFxString& name, CFxHistoryStack* stack) override;

private:
    struct ByCompare {
        bool operator()(const CFxString& a, const CFxString& b) const { return a.compare(b) < 0; }
    };
    // Registers a stack the factory makes; a stack that cannot be made is registered as null.
    template <class Make> void Register(const char16_t* name, Make make);

    std::map<CFxString, CFxHistoryStack*, ByCompare> m_stacks;
    OdDbDatabase* m_database;
};
