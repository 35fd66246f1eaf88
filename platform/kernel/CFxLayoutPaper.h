#pragma once
// The program's paper of sheets, attached to layouts as their paper protocol extension.

#include "OdDbLayoutPaperPE.h"

class CFxLayoutPaper : public OdDbLayoutPaperPE {};
