#pragma once
// The hand-written accessors of the host variables whose value lives elsewhere: the current
// profile's support files, the active drawing, the process and the window system. Start-up
// installs them for the host services (FxHostVariableImpl) before it creates the host services.

// Installs every Get<NAME>Impl and Set<NAME>Impl of the variable table's Impl rows; a second call
// changes nothing.
void InstallHostVariableImpls();

// The operating system and processor as PLATFORM reports them: "<system> Version <major>.<minor>"
// of the running kernel, then " (x64)", " (x86)" or " (ARM)"; empty when the system cannot say.
class QString;
QString PlatformString();
