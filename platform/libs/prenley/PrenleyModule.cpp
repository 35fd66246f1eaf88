// Command module for curves: its commands live in the command group "PRENLEY".

#include "FxCommandModule.h"

FX_DEFINE_COMMAND_MODULE(Prenley, u"PRENLEY")
