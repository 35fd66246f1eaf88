/*
 * Keeps one shared set of start and stop callbacks, created on first use.
 */
#include "FxExtApiServices.h"

FxExtApiServices& GetFxExtApiServices() {
    static FxExtApiServices services;
    return services;
}
