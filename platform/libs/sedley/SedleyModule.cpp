// Command module for the expression watcher: its commands live in the command group "SEDLEY".

#include "FxCommandModule.h"

FX_DEFINE_COMMAND_MODULE(Sedley, u"SEDLEY")
