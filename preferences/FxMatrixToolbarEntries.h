// The per-toolbar Tool Matrix entries that the toolbar items keep in the current profile's
// settings: one group "preferences_matrixtoolbar/toolbars/<UID>" per toolbar placed in the Tool
// Matrix, with "expanded" and "visible" (0 or 1) and "index" (its place in the Tool Matrix, -1
// when the main window had none). The group exists exactly while the toolbar is in the matrix.
#pragma once

#include "CFxString.h"

class CFxSettings;
class QObject;

struct FxMatrixToolbarEntry {
    bool expanded = true;
    int index = -1;
    bool visible = false;
};

// The settings group of one toolbar's entry.
CFxString MatrixToolbarEntryGroup(const CFxString& uid);

// Writes the entry of a toolbar in the matrix (index as given), or removes the group of one that
// is not. Every access is bracketed by the store's Open and Close.
void WriteMatrixToolbarEntry(CFxSettings& settings, const CFxString& uid, bool inMatrix,
                             const FxMatrixToolbarEntry& entry);
// Reads the entry; the result is whether the toolbar is in the matrix. A toolbar that is not reads
// as expanded and keeps the index and visibility it had.
bool ReadMatrixToolbarEntry(CFxSettings& settings, const CFxString& uid, FxMatrixToolbarEntry& entry);

// The same against the current profile's settings; the index written is the toolbar's place in the
// main window's Tool Matrix, -1 without one. Nothing without a current profile.
void WriteMatrixToolbarEntry(const CFxString& uid, bool inMatrix, bool expanded, bool visible);
bool ReadMatrixToolbarEntry(const CFxString& uid, FxMatrixToolbarEntry& entry);

// The main window's Tool Matrix palette, found by its class so that the preferences need no link
// to the shell; null without a main window or a Tool Matrix.
QObject* FxMainWindowMatrixToolbar();
