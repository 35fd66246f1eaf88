// Program services of the benchmarks: document output that prints nothing, system services
// handing out the benchmark's own document manager and host services, and a document.
#pragma once

#include "../tests/common/FxFakeDocumentManager.h"
#include "../tests/documents/FakeSystemServices.h"
#include "CFxDocumentImpl.h"
#include "CFxDocumentOutput.h"
#include "CFxSelectionSet.h"
#include "FxBenchDrawing.h"
#include "FxBenchTimings.h"
#include "FxInputParts.h"

#include <QApplication>

#include <memory>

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

// A document of the program on the bench drawing, made as the program makes one: its output goes
// nowhere. The benchmarks that show widgets make the application first (withApplication).
// The document lets go of its drawing before the application and the drawing go.
struct FxBenchDocument : FxBenchDrawing {
    explicit FxBenchDocument(bool withApplication = false) {
        if (withApplication) {
            FxUseOffscreenPlatform();
            app = std::make_unique<QApplication>(argc, argv);
        }
        CFxDocumentOutput::Install(&output);
        CFxDocumentImpl::rxInit();
        FxRegisterInputParts();
        document = CFxDocumentImpl::Create();
        document->Initialize();
        document->AttachDatabase(db.get());
    }
    ~FxBenchDocument() {
        if (CFxSelectionSet* set = document->GetFxSelectionSet())
            set->Clear();
        document.release();
    }
    int argc = 1;
    char name[6] = "bench";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    FxQuietOutput output;
    CFxDocumentPtr document;
};
