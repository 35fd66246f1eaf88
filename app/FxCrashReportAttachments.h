#pragma once
// The crash-report callback: before the crash-report library builds a report it calls back into
// the program, which frees memory when it ran out of it, writes text files that describe the
// program and its drawings and attaches them to the report, offers the open drawings for a
// recovery save (unless memory ran out) and waits for the graphics-driver information file.

#include <QString>

#include <cstdint>

class CFxCrashEnvironment;
class CFxDatabase;

// The callback handed to the crash manager; the argument is not used; always 1.
int SaveCrashReportAttachments(std::int32_t unused);

// The steps of the callback, each writing one file. False when the file could not be opened.
// The information of one drawing: "<temp folder><base name>.txt".
bool FxWriteDrawingInformation(CFxCrashEnvironment& environment, CFxDatabase* db, bool active,
                               const QString& fileName);
// "variables.txt": the system locale and the host variables LANGUAGE, DEBUGMODE, DEVOPTIONS.
bool FxWriteVariables(CFxCrashEnvironment& environment, const QString& fileName);
