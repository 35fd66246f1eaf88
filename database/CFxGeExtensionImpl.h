// The program's geometry extension: the geometry library's own curve operations serve unchanged.
#pragma once

#include "CFxGeExtension.h"

class CFxGeExtensionImpl : public CFxGeExtension {};
