// Command module for additional commands: its commands live in the command group "KESTRUM".

#include "FxCommandModule.h"

FX_DEFINE_COMMAND_MODULE(Kestrum, u"KESTRUM")
