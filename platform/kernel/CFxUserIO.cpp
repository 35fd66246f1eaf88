#include "CFxUserIO.h"

#include "CFxSystemServices.h"

const CFxString& CFxUserIO::GetPrompt() const {
    static const CFxString none;
    return none;
}

void CFxUserIO::WriteToCommandLine(const CFxString& text) {
    if (CFxSystemServices* services = GetFxSystemServices())
        services->PrintLine(text, nullptr);
}
