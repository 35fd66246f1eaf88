// Command module for 3D-mouse support: its commands live in the command group "TOLLARD".

#include "FxCommandModule.h"

FX_DEFINE_COMMAND_MODULE(Tollard, u"TOLLARD")
