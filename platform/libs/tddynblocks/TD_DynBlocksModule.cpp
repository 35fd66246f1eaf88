// Command module for dynamic blocks: its commands live in the command group "DYNBLOCKS".

#include "FxCommandModule.h"

FX_DEFINE_COMMAND_MODULE(TD_DynBlocks, u"DYNBLOCKS")
