/*
 * Describes the program to COM as a local server: the classes it offers, their registry entries
 * and the type library it carries. One table drives this: the constructor turns each row into an
 * object map entry, and RegistryScript builds the row's script text on request.
 * SetClassObjectCreator later adds the factories to the map by class id. The first module
 * constructed also becomes the process-wide instance until it is destroyed.
 */
#include "CFxCOMModule.h"

#include "FxAtlModule.h"
#include "FxGuid.h"
#include "QDAR_AC_X.h"

#include <atomic>

namespace {

// The creatable automation classes: name, CLSID and registry script.
struct CreatableClass {
    const char* name;
    const char* clsid;
    int script;
};

// RegistryScript tests kAppIdScript first and then returns the first row whose id matches, so each
// row needs a script id of its own.
const CreatableClass kCreatableClasses[] = {
    {"AcadApplication", "{723232FD-862B-46A4-8DCB-E44DC33CCE0D}", CFxCOMModule::kAcadApplicationScript},
    {"AcadLayerStateManager", "{4A3E944F-4C05-4F59-AFA8-48DDD42F80AB}",
     CFxCOMModule::kAcadLayerStateManagerScript},
    {"AcadSecurityParams", "{41738841-30AB-43B3-8D00-15B221314EBD}", CFxCOMModule::kAcadSecurityParamsScript},
};

const char kProgIdPrefix[] = "QDAR_AC_X.";

std::atomic<CFxCOMModule*> g_instance{nullptr};

QString AppIdScriptText() {
    return QStringLiteral("HKCR\n"
                          "{\n"
                          "    NoRemove AppID\n"
                          "    {\n"
                          "        '%APPID%' = s 'TARVEKQT'\n"
                          "        'TARVEKQT.EXE'\n"
                          "        {\n"
                          "            val AppID = s '%APPID%'\n"
                          "        }\n"
                          "    }\n"
                          "}\n");
}

// For AcadApplication, %1 becomes QDAR_AC_X.AcadApplication, so '%1.1' gives the versioned name
// QDAR_AC_X.AcadApplication.1, and %2 becomes "AcadApplication Class". The arg call replaces only
// the numbered places, so %MODULE% stays in the text. NoRemove keeps the shared CLSID key when the
// program is unregistered, while ForceRemove clears the class's own key before it is written anew.
QString ClassScriptText(const CreatableClass& entry) {
    const QString name = QString::fromLatin1(entry.name);
    const QString progId = QLatin1String(kProgIdPrefix) + name;
    const QString description = name + QStringLiteral(" Class");
    const QString clsid = QString::fromLatin1(entry.clsid);
    const QString libid = QString::fromLatin1(CFxCOMModule::kLibId);
    return QStringLiteral("HKCR\n"
                          "{\n"
                          "    '%1.1' = s '%2'\n"
                          "    {\n"
                          "        CLSID = s '%3'\n"
                          "    }\n"
                          "    '%1' = s '%2'\n"
                          "    {\n"
                          "        CLSID = s '%3'\n"
                          "        CurVer = s '%1.1'\n"
                          "    }\n"
                          "    NoRemove CLSID\n"
                          "    {\n"
                          "        ForceRemove '%3' = s '%2'\n"
                          "        {\n"
                          "            ProgID = s '%1.1'\n"
                          "            VersionIndependentProgID = s '%1'\n"
                          "            ForceRemove Programmable\n"
                          "            LocalServer32 = s '%MODULE%'\n"
                          "            TypeLib = s '%4'\n"
                          "        }\n"
                          "    }\n"
                          "}\n")
        .arg(progId, description, clsid, libid);
}

} // namespace

const char* const CFxCOMModule::kLibId = "{2270C89B-AC1F-4094-AB3D-46D71F9AF36B}";
const char* const CFxCOMModule::kAppId = "1E8EFE09-EE7F-4119-AC5D-A58BC5230BE2";

CFxCOMModule::CFxCOMModule(MainFunction main) : m_main(main) {
    for (const CreatableClass& entry : kCreatableClasses) {
        FxObjectMapEntry mapEntry;
        mapEntry.clsid = FxGuid(entry.clsid);
        mapEntry.registryScript = entry.script;
        m_objectMap.append(mapEntry);
    }
    FxSetModuleTypeLibrary(ModuleFileName(), TypeLibrary());
    // On failure the exchange overwrites its first argument with the value it found, hence the
    // local variable. A second module finds the pointer taken and leaves both it and the ATL
    // module as they are.
    CFxCOMModule* none = nullptr;
    if (g_instance.compare_exchange_strong(none, this))
        AtlSetModule(this); // live automation objects lock this module
}

CFxCOMModule::~CFxCOMModule() {
    CFxCOMModule* self = this;
    // Succeeds only for the module that holds the pointer, so destroying another one does not
    // detach it.
    if (g_instance.compare_exchange_strong(self, nullptr))
        AtlSetModule(nullptr);
}

CFxCOMModule* CFxCOMModule::Instance() {
    return g_instance.load();
}

// An id that is not in the map is silently ignored. ObjectMap returns a copy, so a creator set
// after that call does not reach a list already handed out.
void CFxCOMModule::SetClassObjectCreator(const CLSID& clsid, FxObjectMapEntry::CreateClassObject create) {
    for (FxObjectMapEntry& entry : m_objectMap)
        if (entry.clsid == clsid)
            entry.create = create;
}

FxTypeLibrary CFxCOMModule::TypeLibrary() {
    return FxTypeLibrary_QDAR_AC_X();
}

// The arguments are those the process was started with: on this platform the
// command line arrives already split, so no 8-bit re-splitting is needed.
void CFxCOMModule::RunMessageLoop() {
    if (m_main)
        m_main(m_argc, m_argv); // its result is not the process's
}

QString CFxCOMModule::AppIdText() const {
    return QString::fromLatin1(kAppId);
}

QString CFxCOMModule::RegistryScript(int id) const {
    if (id == kAppIdScript)
        return AppIdScriptText();
    for (const CreatableClass& entry : kCreatableClasses)
        if (entry.script == id)
            return ClassScriptText(entry);
    // An unknown id gives a null string, not an error.
    return QString();
}

QList<FxObjectMapEntry> CFxCOMModule::ObjectMap() const {
    return m_objectMap;
}

GUID CFxCOMModule::TypeLibraryId() const {
    return FxGuid(kLibId);
}
