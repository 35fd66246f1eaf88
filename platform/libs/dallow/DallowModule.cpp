// Command module for the dimension commands: its commands live in the command group "DALLOW".

#include "FxCommandModule.h"

FX_DEFINE_COMMAND_MODULE(Dallow, u"DALLOW")
