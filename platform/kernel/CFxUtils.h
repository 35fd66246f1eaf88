// Kernel utilities: the program's paths.
#pragma once

#include "CFxString.h"

// The program hands its folder and file path to the kernel at start-up; until
// then the getters fall back on what Qt reports. Tests set them to a folder of their own.
void SetApplicationDirPath(const CFxString& path);
void SetApplicationFilePath(const CFxString& path);

class CFxUtils {
public:
    static CFxString applicationDirPath();
    static CFxString applicationFilePath();
    // The process's current folder.
    static CFxString workingDirPath();
};
