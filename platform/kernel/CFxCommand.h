#pragma once
// Names of the command groups the program registers its own commands in.

#include "CFxString.h"

class CFxDocument;

class CFxCommand {
public:
    // The group of the program's built-in commands; a new command context starts in it.
    static CFxString GetBuiltInGroupName();
    // The group that holds the LISP-defined commands of one document; the name contains "LISP",
    // which is how a LISP-registered command is told from others.
    static CFxString GetLISPGroupName(const CFxDocument* document);
};
