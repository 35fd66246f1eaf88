// What the UI manager has loaded, as lines of text for the test aid: the start-up menu, the main
// file, every group, the partial-file list and the workspaces.
#pragma once

#include <QStringList>

// "startup menus <n> toolbars <n>" (or "startup none"), "main <file>", one "group ..." line per
// group in name order, one "partial <file>" per partial-file entry, one "workspace ..." per
// workspace, the current one marked "current".
QStringList FxCustomizationReport();
