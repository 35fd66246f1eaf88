// Program services of the benchmarks: document output that prints nothing, and system services
// handing out the benchmark's own document manager and host services.
#pragma once

#include "../tests/common/FxFakeDocumentManager.h"
#include "../tests/documents/FakeSystemServices.h"
#include "CFxDocumentOutput.h"

class FxQuietOutput : public CFxDocumentOutput {
public:
    void Print(const CFxString&, CFxDocument*) override {}
    void PrintLine(const CFxString&, CFxDocument*) override {}
};

class FxBenchSystemServices : public FakeSystemServices {
public:
    CFxDocumentManager* GetDocumentManager() override { return &documents; }
    CFxHostAppServicesImpl* GetHostAppServices() override { return host; }
    FxFakeDocumentManager documents;
    CFxHostAppServicesImpl* host = nullptr;
};
