// Command module for extended commands: its commands live in the command group "HARROWBY".

#include "FxCommandModule.h"

FX_DEFINE_COMMAND_MODULE(Harrowby, u"HARROWBY")
