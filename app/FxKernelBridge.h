// The few kernel-library services that start-up code calls before and around the
// system services. Each call goes through a replaceable function so that tests can
// watch and answer it.
#pragma once

#include <QString>
#include <functional>

namespace FxKernelBridge {

struct Hooks {
    std::function<void(const QString&)> setWorkingDirPath;
    std::function<bool()> hasSystemServices;
    std::function<QString(const QString&)> findFile;
    std::function<void(const QString& text, const QString& caption)> messageBox;
};

// The hooks in force; assigning an empty function restores the default behaviour.
Hooks& CurrentHooks();

void SetWorkingDirPath(const QString& path);
QString WorkingDirPath();
bool HasSystemServices();
QString FindFile(const QString& name);
void MessageBox(const QString& text, const QString& caption);

} // namespace FxKernelBridge
