// The SDK and command modules that the start-up stages load by name through the
// SDK's module linker, and the order in which shutdown unloads them.
#pragma once

#include <vector>

// The PDF module, loaded before the command modules.
extern const char kFxPdfModuleName[];

// The start-up batches: the first comes before the profiles are read, the second
// after the variable validator exists.
enum class FxModuleBatch { kEarly, kLate };

// Loads the modules of one batch in table order, silently, and releases each
// reference right away (the linker keeps the module loaded). A module that may
// only load when its file is in the program folder is not requested otherwise.
// Returns false when a required module of the batch yielded no module; the later
// modules are still tried.
bool LoadStartupModules(FxModuleBatch batch);

// Unloads the modules that shutdown takes down, in shutdown order; results are
// ignored and modules that never loaded are passed over by the linker.
void UnloadStartupModules();

// The Kestrum file that start-up looks for: "<program folder>/Kestrum<suffix>.tx",
// with the program folder of the start-up hooks.
bool IsKestrumFilePresent();

// The names of the modules that start-up loads, the PDF module first, then the table of both
// batches.
std::vector<const char*> FxStartupModuleNames();
