#include "FxExtApiParts.h"

#include "CFxDocumentPartFactories.h"
#include "CKVTWrapper.h"

void FxRegisterExtApiParts() {
    GetFxDocumentPartFactories().api = [](CFxDocument* d) { return std::make_unique<CKVTWrapper>(d); };
}
