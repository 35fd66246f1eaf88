// Command module for object properties: its commands live in the command group "OSTREY".

#include "FxCommandModule.h"

FX_DEFINE_COMMAND_MODULE(Ostrey, u"OSTREY")
