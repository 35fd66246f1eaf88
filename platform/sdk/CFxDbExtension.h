// The database extension: an object the program installs into the SDK's database library at
// start-up, through which the library learns what the program is doing with a database. While a
// drawing is being written, WritingFileName holds the name the file will finally have (not the
// name of the file actually being written) and WritingFileFlag is true.
#pragma once

#include "OdString.h"

class CFxDbExtension {
public:
    virtual ~CFxDbExtension() = default;

    virtual OdString& WritingFileName() = 0;
    virtual bool& WritingFileFlag() = 0;
};

// The installed extension, or null before the program installs one.
CFxDbExtension* GetFxDbExtension();
// Installs the extension (not owned); null uninstalls it.
void SetFxDbExtension(CFxDbExtension* extension);
