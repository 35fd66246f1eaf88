// The program's automation server module: its identity, registry scripts and
// object map, and the message loop that runs `main`.
#pragma once

#include "CAtlExeModule.h"
#include "FxTypeLib.h"

class CFxCOMModule : public CAtlExeModule {
public:
    using MainFunction = int (*)(int argc, char** argv);

    // Resource ids of the registry scripts.
    static constexpr int kAppIdScript = 101;
    static constexpr int kAcadApplicationScript = 103;
    static constexpr int kAcadLayerStateManagerScript = 104;
    static constexpr int kAcadSecurityParamsScript = 105;

    static const char* const kLibId;
    static const char* const kAppId;

    // `main` is what RunMessageLoop calls with the process's arguments.
    explicit CFxCOMModule(MainFunction main);
    ~CFxCOMModule() override;

    // The module of the process (the first one constructed), or null.
    static CFxCOMModule* Instance();

    // Gives a creatable class its class factory; until then the class counts as
    // registered without one.
    void SetClassObjectCreator(const CLSID& clsid, FxObjectMapEntry::CreateClassObject create);

    // The type library the program carries.
    static FxTypeLibrary TypeLibrary();

protected:
    void RunMessageLoop() override;
    QString AppIdText() const override;
    int AppIdScript() const override { return kAppIdScript; }
    QString RegistryScript(int id) const override;
    QList<FxObjectMapEntry> ObjectMap() const override;
    GUID TypeLibraryId() const override;

private:
    MainFunction m_main;
    QList<FxObjectMapEntry> m_objectMap;
};
