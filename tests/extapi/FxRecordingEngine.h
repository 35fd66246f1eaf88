/*
 * Each dialog callback appends one text to a shared list, so a test compares the list to check
 * both which messages came and their order.
 */
#pragma once
// A LISP engine that only records the dialog messages it is sent, in order.
#include "CQuollEngine.h"

#include <string>
#include <vector>

namespace fxapitest {

class RecordingEngine : public CQuollEngine {
public:
    void Attach(CDaVIRIKernel*) override {}
    void Evaluate(const CFxString&, OdResBufPtr&, int) override {}
    void Start() override {}
    void Stop() override {}
    bool LoadFile(const CFxString&) override { return false; }
    bool IsStarted() const override { return true; }
    void* GetDialogData() override { return &data; }
    // Recorded as the number and the handle, so handle 7 gives "18 7"; the other two messages
    // carry no value.
    int DialogCreated(int handle) override {
        messages.push_back("18 " + std::to_string(handle));
        return 5100;
    }
    int DialogStarted() override {
        messages.push_back("19");
        return 5100;
    }
    int DialogsTerminated() override {
        messages.push_back("20");
        return 5100;
    }
    std::vector<std::string> messages;
    int data = 0;
};

} // namespace fxapitest
