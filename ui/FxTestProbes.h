// Named probes of the test aid: "probe <name>" prints what the probe reports about the running
// program, one line each. The shell's own probes are built in; other parts register theirs.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class CFxMainWindowImpl;

using FxTestProbe = std::function<QStringList(CFxMainWindowImpl& window)>;

// Adds or replaces the probe of that name.
void FxRegisterTestProbe(const QString& name, FxTestProbe probe);
// The probe of that name (case-insensitive); empty when there is none.
FxTestProbe FxFindTestProbe(const QString& name);
