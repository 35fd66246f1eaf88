// Command module for the drawing commands: its commands live in the command group "MERRION".

#include "FxCommandModule.h"

FX_DEFINE_COMMAND_MODULE(Merrion, u"MERRION")
