// The working folder chosen at start-up: the folder of a drawing named on the
// command line, so that names given relative to it resolve there.
#pragma once

#include <QString>

void SetWorkingDirPath(const QString& path);
QString GetWorkingDirPath();
