// Command module for grip points: its commands live in the command group "LOMOND".

#include "FxCommandModule.h"

FX_DEFINE_COMMAND_MODULE(Lomond, u"LOMOND")
