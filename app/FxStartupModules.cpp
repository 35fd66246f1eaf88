/*
 * Loads the start-up modules by name in two batches and unloads them at shutdown through the SDK's
 * linker. One table gives the load order and says which modules must load; a separate list gives
 * the unload order, which is not the reverse: Lomond is both loaded and unloaded first. The PDF
 * module is only named here, being in neither list.
 */
#include "FxStartupModules.h"

#include "FxStartupHooks.h"

#include "OdRxInit.h"

#include <QFileInfo>

namespace {

struct ModuleRow {
    const char* name;
    FxModuleBatch batch;
    bool required;
    bool onlyWhenFilePresent;
};

// The command modules in load order.
const ModuleRow kStartupModules[] = {
    {"Lomond", FxModuleBatch::kEarly, true, false},   {"Ostrey", FxModuleBatch::kEarly, true, false},
    {"Prenley", FxModuleBatch::kEarly, true, false},  {"TD_DynBlocks", FxModuleBatch::kEarly, true, false},
    {"Sedley", FxModuleBatch::kEarly, true, false},   {"Kestrum", FxModuleBatch::kLate, false, true},
    {"Merrion", FxModuleBatch::kLate, true, false},   {"Dallow", FxModuleBatch::kLate, true, false},
    {"Harrowby", FxModuleBatch::kLate, false, false}, {"Tollard", FxModuleBatch::kLate, false, false},
};

// Shutdown leaves "Tollard" (and the PDF module of the first stage) to the SDK's
// own end, which unloads whatever is still loaded.
const char* const kShutdownUnloadOrder[] = {"Lomond",  "Ostrey", "Prenley", "TD_DynBlocks", "Sedley",
                                            "Merrion", "Dallow", "Kestrum", "Harrowby"};

} // namespace

const char kFxPdfModuleName[] = "PdfModuleVI";

// Lists Kestrum even when its file is absent. The pointers refer to static text and stay valid.
std::vector<const char*> FxStartupModuleNames() {
    std::vector<const char*> names{kFxPdfModuleName};
    for (const ModuleRow& row : kStartupModules)
        names.push_back(row.name);
    return names;
}

bool IsKestrumFilePresent() {
    // Both parts are filled in by one call, so a "%2" inside the folder name is not replaced.
    const QString path = QStringLiteral("%1/Kestrum%2.tx")
                             .arg(GetFxStartupHooks().programFolder(), QStringLiteral(OD_MODULE_SUFFIX));
    return QFileInfo::exists(path);
}

bool LoadStartupModules(FxModuleBatch batch) {
    OdRxDynamicLinker* linker = odrxDynamicLinker();
    bool allRequired = true;
    for (const ModuleRow& row : kStartupModules) {
        // The file is looked for only when the row's batch matches, so the early batch never
        // checks the disk.
        if (row.batch != batch || (row.onlyWhenFilePresent && !IsKestrumFilePresent()))
            continue;
        FxTraceServiceStep(QStringLiteral("load %1").arg(row.name));
        // Without a linker each requested module counts as missing.
        const bool loaded = linker && !linker->loadModule(OdString(row.name), true).isNull();
        if (!loaded)
            FxTraceServiceStep(QStringLiteral("missing %1").arg(row.name));
        // If Harrowby fails, it is traced as missing but the result stays true; if Merrion fails,
        // the result is false, yet Dallow, Harrowby and Tollard are still tried.
        if (row.required && !loaded)
            allRequired = false;
    }
    return allRequired;
}

void UnloadStartupModules() {
    OdRxDynamicLinker* linker = odrxDynamicLinker();
    if (!linker)
        return;
    for (const char* name : kShutdownUnloadOrder) {
        // Traced for each name in the list, whether or not that module was ever loaded.
        FxTraceServiceStep(QStringLiteral("unload %1").arg(name));
        linker->unloadModule(OdString(name));
    }
}
