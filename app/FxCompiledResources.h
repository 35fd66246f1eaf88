// The compiled-in resource tree (images the code names and the default style sheet). The program
// registers it before `main` through a global of its entry file; code linked without that entry
// (tests, tools) calls these.
#pragma once

void RegisterCompiledResources();
void UnregisterCompiledResources();
