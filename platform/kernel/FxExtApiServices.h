#pragma once
// What the system services start and stop of the extension-API host, which registers these at
// start-up: the host's run-time classes (the bag filer) come after the drawing library is up
// and go before it is shut down. Empty members do nothing.

#include <functional>

struct FxExtApiServices {
    std::function<void()> startup;
    std::function<void()> shutdown;
};

FxExtApiServices& GetFxExtApiServices();
